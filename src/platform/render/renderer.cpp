#include "platform/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/geometry/primitive_mesh.h"
#include "platform/render/gl.h"
#include "platform/render/textures.h"

namespace engine {
namespace {

// Both stages are compiled behind shaderHeader() (gl.h): GLSL 3.30 core or GLSL ES 3.00.
constexpr const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUV;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUV = aUV;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragment = R"(in vec3 vNormal;
in vec2 vUV;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 albedo = uColor;
    if (uTextured == 1) albedo *= texture(uTexture, vUV);
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse);
    if (uFog == 1) {
        float d = distance(vWorld, uCamera);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        lit = mix(lit, uFogColor, f);
    }
    fragColor = vec4(lit, albedo.a);
}
)";

unsigned compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    const char* parts[] = {shaderHeader(), source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("shader did not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

glm::vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

void collect(SceneObject& o, std::vector<MeshRenderer*>& meshes, Light*& light) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) meshes.push_back(m);
        if (auto* l = dynamic_cast<Light*>(c.get()); l && !light) light = l;
    }
    for (SceneObject* child : o.children()) collect(*child, meshes, light);
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    for (auto& [kind, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [name, t] : textures_) glDeleteTextures(1, &t);
    if (program_) glDeleteProgram(program_);
}

bool Renderer::init() {
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertex),
                   fs = compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::error("shader program did not link");
        return false;
    }
    for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                               PrimitiveMesh::Cylinder, PrimitiveMesh::Plane}) {
        const MeshData data = makeMesh(kind);
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        m.count = static_cast<int>(data.indices.size());
        meshes_[kind] = m;
    }
    glBindVertexArray(0);
    return true;
}

unsigned Renderer::texture(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const TextureData data = makeTexture(name);
    GLuint t = 0;
    if (data.width > 0) {
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.width, data.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, data.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        Log::warning("no texture named '" + name + "'");
    }
    textures_[name] = t;
    return t;
}

void Renderer::render(World& world, glm::ivec2 viewport) {
    drawCalls_ = 0;
    triangles_ = 0;
    glViewport(0, 0, viewport.x, viewport.y);
    Camera* camera = Camera::main();
    const Color clear = camera ? camera->clearColor : Color{0.05f, 0.06f, 0.08f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Scene* scene = world.activeScene();
    if (!camera || !scene || !program_) return;

    std::vector<MeshRenderer*> meshes;
    Light* light = nullptr;
    for (ObjectId id : scene->roots())
        if (SceneObject* o = world.object(id)) collect(*o, meshes, light);

    // Our cameras look along +Z; GL's look along -Z, hence the flip of the view's z axis.
    const Transform& ct = camera->object().transform();
    const glm::mat4 view =
        glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
        glm::inverse(ct.localToWorld() * glm::scale(glm::mat4(1.0f), 1.0f / ct.lossyScale()));
    const float aspect = viewport.y > 0 ? float(viewport.x) / float(viewport.y) : 1.0f;
    const glm::mat4 projection = glm::perspective(glm::radians(camera->fieldOfView), aspect,
                                                  camera->nearClip, camera->farClip);
    const glm::mat4 viewProjection = projection * view;

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the z flip mirrors winding; primitives are closed, so no culling is
                              // needed
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    auto loc = [&](const char* name) { return glGetUniformLocation(program_, name); };
    glUniformMatrix4fv(loc("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 lightDir =
        light ? light->object().transform().forward() : glm::normalize(glm::vec3(-0.3f, -1, 0.4f));
    const float intensity = light ? light->intensity : 1.0f;
    glUniform3fv(loc("uLightDirection"), 1, glm::value_ptr(lightDir));
    glUniform3fv(loc("uLightColor"), 1,
                 glm::value_ptr(light ? rgb(light->color) * intensity : glm::vec3(1)));
    glUniform3fv(loc("uAmbient"), 1, glm::value_ptr(light ? rgb(light->ambient) : glm::vec3(0.4f)));
    glUniform3fv(loc("uCamera"), 1, glm::value_ptr(ct.position()));
    glUniform1i(loc("uFog"), camera->fog ? 1 : 0);
    glUniform3fv(loc("uFogColor"), 1, glm::value_ptr(rgb(camera->fogColor)));
    glUniform2f(loc("uFogRange"), camera->fogStart, camera->fogEnd);
    glUniform1i(loc("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    const GLint model = loc("uModel"), normalMatrix = loc("uNormalMatrix"), colour = loc("uColor"),
                textured = loc("uTextured");

    for (MeshRenderer* m : meshes) {
        const glm::mat4 world4 = m->object().transform().localToWorld();
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(world4)));
        const Material& mat = m->sharedMaterial();
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(world4));
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(n));
        glUniform4f(colour, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
        const unsigned tex = mat.mainTexture.empty() ? 0 : texture(mat.mainTexture);
        glUniform1i(textured, tex ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, tex);
        const GpuMesh& g = meshes_[m->mesh];
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
        triangles_ += g.count / 3;
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
