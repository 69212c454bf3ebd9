/*
 * Draws a world's active scene with instanced OpenGL calls. init() has to run first: it compiles
 * the one shader program and uploads the primitive meshes, and without a program render() only
 * clears. Each frame render() picks the camera and the light, then collect() culls the mesh
 * renderers and sorts the rest into instances_ and batches_. The instances go up in a single
 * buffer and draw() issues one call per batch. The GL context must be current throughout, in the
 * destructor too.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
// The model matrix and the colour come per instance (locations 3 to 7).
constexpr const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUV;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // A normal takes the inverse transpose of the model's 3 x 3 part. That is its cofactor matrix
    // (the cross products of its columns) over its determinant, and the normalisation leaves only
    // the determinant's sign: exact under any scale, uniform or not, with nothing to invert per
    // object on the CPU.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vNormal = normalize(handedness * (cofactor * aNormal));
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The normal is normalised again because interpolation across a triangle shortens it, and the
// light direction is negated because it points the way the light travels. Fog grows linearly
// between the two ends of its range: from 40 to 160, a point at distance 100 gets f = 0.5, half
// fog colour. The floor of 0.001 avoids a division by zero when both ends are equal.
constexpr const char* kFragment = R"(in vec3 vNormal;
in vec2 vUV;
in vec3 vWorld;
in vec4 vColor;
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
    vec4 albedo = vColor;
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

// A mat4 attribute fills four locations, one per column, so the model takes 3 to 6 and the colour
// 7. These must match the layout lines in kVertex.
constexpr GLuint kModelLocation = 3, kColorLocation = 7;
// The kinds init() uploads; a renderer of a kind left out here would have no mesh to draw.
constexpr PrimitiveMesh kMeshes[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere,
                                     PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                     PrimitiveMesh::Plane};

// Returns 0 on failure, which GL never gives to a real shader, after logging the compiler's
// message. The header goes in as the first string because the version line must come before all
// other code.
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

// a * b for two affine matrices (last rows 0 0 0 1): a third of a general product's work.
glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 r;
    // The three axis columns have 0 as their last component, so a[3] adds nothing to them; the
    // translation column has 1, so below it is added whole.
    for (int i = 0; i < 3; ++i) r[i] = a[0] * b[i].x + a[1] * b[i].y + a[2] * b[i].z;
    r[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
    return r;
}

// The local matrix (translation, rotation, scale) built directly rather than by three products.
glm::mat4 localMatrix(const Transform& t) {
    // Scaling each column of the rotation equals rotation times scale, so a point is scaled first,
    // then rotated, then moved.
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const glm::vec3& s = t.localScale();
    return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f),
                     glm::vec4(r[2] * s.z, 0.0f), glm::vec4(t.localPosition(), 1.0f));
}

// The six planes of the view's frustum (ax + by + cz + d >= 0 inside), normalised so that a
// sphere's distance is in world units.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores matrices by column, so a row has to be gathered across the four columns.
        const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                                  {m[0][1], m[1][1], m[2][1], m[3][1]},
                                  {m[0][2], m[1][2], m[2][2], m[3][2]},
                                  {m[0][3], m[1][3], m[2][3], m[3][3]}};
        // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Rewritten
        // as w + x >= 0 and w - x >= 0, each bound is the last row plus or minus another row.
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = row[3] + row[i];
            planes[2 * i + 1] = row[3] - row[i];
        }
        // The lower limit keeps a degenerate matrix from causing a division by zero.
        for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    }
    // True only when the sphere lies wholly behind one plane: with radius 1, a centre 0.5 behind
    // it is kept and one 1.5 behind is dropped. A sphere near a corner may pass although nothing
    // of it shows, which costs a draw but loses no object.
    bool outside(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};

// A distance's bits keep their order as an unsigned integer for any float from 0 up.
uint32_t orderedBits(float depth) {
    // A negative float has its top bit set and would sort as the farthest, so centres behind the
    // eye count as 0, the nearest. NaN fails the comparison and becomes 0 too.
    const float d = depth > 0.0f ? depth : 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// The highest bit of a sort key, so an ascending sort puts each transparent item after the opaque
// ones.
constexpr uint64_t kTransparentBit = uint64_t(1) << 63;

}  // namespace

// The world matrices of the frame's parents, each worked out once: a soldier's parts share a few
// parents, and Transform::localToWorld would walk the whole chain again for every part. A small
// table keyed by the parent's address; a clash costs a recomputation, never a wrong matrix.
class Renderer::WorldMatrices {
public:
    // A new frame number makes the stored matrices stale at once, with no need to clear the table.
    // Without it, parents that moved would keep last frame's matrices.
    void beginFrame() { ++frame_; }
    // Recurses with parentMatrix() up the chain until an object has no parent. The object's own
    // matrix is not stored, only those of its ancestors.
    glm::mat4 of(const SceneObject& o) {
        const SceneObject* parent = o.parent();
        const glm::mat4 local = localMatrix(o.transform());
        return parent ? affineProduct(parentMatrix(*parent), local) : local;
    }

private:
    static constexpr size_t kSlots = 1024;
    struct Slot {
        const SceneObject* object = nullptr;
        unsigned frame = 0;
        glm::mat4 matrix{1.0f};
    };
    // Returns by value because a later clash may overwrite the slot.
    glm::mat4 parentMatrix(const SceneObject& p) {
        // The low four bits are dropped because heap addresses are commonly aligned to 16 bytes,
        // which would leave most slots unused.
        const size_t at = (reinterpret_cast<uintptr_t>(&p) >> 4) % kSlots;
        if (slots_[at].object == &p && slots_[at].frame == frame_) return slots_[at].matrix;
        const glm::mat4 m = of(p);  // may fill this slot for an ancestor meanwhile
        slots_[at] = {&p, frame_, m};
        return m;
    }
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
    unsigned frame_ = 0;
};

Renderer::Renderer() : matrices_(std::make_unique<WorldMatrices>()) {}

Renderer::~Renderer() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // Names that had no texture are stored as 0, which glDeleteTextures ignores.
    for (auto& [name, t] : textures_) glDeleteTextures(1, &t);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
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
    // The program keeps its attached shaders alive, so this only marks them to go when the program
    // does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::error("shader program did not link");
        return false;
    }
    auto loc = [&](const char* name) { return glGetUniformLocation(program_, name); };
    // Filled by position, so this order must follow the members of uniforms_. A uniform the driver
    // dropped gets -1, which the glUniform calls ignore.
    uniforms_ = {loc("uViewProjection"), loc("uTexture"), loc("uTextured"), loc("uLightDirection"),
                 loc("uLightColor"),     loc("uAmbient"), loc("uCamera"),   loc("uFog"),
                 loc("uFogColor"),       loc("uFogRange")};
    glUseProgram(program_);
    // The sampler reads texture unit 0 for good, the unit render() makes active. glUniform1i
    // writes to the program in use, hence the bind around it.
    glUniform1i(uniforms_.texture, 0);
    glUseProgram(0);

    glGenBuffers(1, &instanceBuffer_);
    for (PrimitiveMesh kind : kMeshes) {
        const MeshData data = makeMesh(kind);
        GpuMesh& m = meshes_[size_t(kind)];
        glGenVertexArrays(1, &m.vao);
        // The vertex array must be bound before the index buffer and the attributes are set up,
        // since it records both; draw() then needs to bind only the array.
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
        // The per-instance attributes advance once per instance; where in the instance buffer
        // they read is set for each batch as it draws.
        for (GLuint l = kModelLocation; l <= kColorLocation; ++l) {
            glEnableVertexAttribArray(l);
            glVertexAttribDivisor(l, 1);
        }
        m.count = static_cast<int>(data.indices.size());
        // The bounding radius is measured from the mesh's origin, the point collect() tests as the
        // sphere's centre. A unit box centred there gives the square root of 0.75, about 0.87.
        for (const Vertex& v : data.vertices)
            m.radius = std::max(m.radius, glm::length(v.position));
        // A plane has no inside, so render() turns culling off for it and both faces show.
        m.twoSided = kind == PrimitiveMesh::Plane;
    }
    // Unbound so that later buffer or attribute calls do not alter the last mesh's vertex array.
    glBindVertexArray(0);
    return true;
}

// Makes a texture the first time its name is asked for and returns the stored one after that.
// Making one changes the current GL texture binding.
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
    // Stored even when it is 0, so an unknown name is generated and warned about once, not every
    // frame.
    textures_[name] = t;
    return t;
}

// Turns the switched-on renderers into instances_ and batches_ ready to draw. Survivors of the
// culling get a 64-bit key in items_, and only those small items are sorted; the larger instances
// wait in unsorted_ and are copied once, in final order. Every scratch list is cleared but keeps
// its memory for the next frame.
void Renderer::collect(World& world, const glm::mat4& viewProjection, const glm::vec3& eye,
                       const glm::vec3& forward) {
    matrices_->beginFrame();
    const Frustum frustum(viewProjection);
    const Scene* scene = world.activeScene();
    unsorted_.clear();
    items_.clear();
    keys_.clear();
    const std::vector<MeshRenderer*>& all = MeshRenderer::switchedOn(world);
    for (size_t at = 0; at < all.size(); ++at) {
        // Thousands of renderers, objects and materials spread over the heap: most of this loop's
        // time was waiting on memory, so what comes a few renderers on is asked for early.
        if (at + 16 < all.size()) __builtin_prefetch(all[at + 16]);
        if (at + 8 < all.size()) {
            const MeshRenderer& ahead = *all[at + 8];
            __builtin_prefetch(&ahead.object());
            __builtin_prefetch(&ahead.object().transform().localScale());
            __builtin_prefetch(&ahead.sharedMaterial());
        }
        const MeshRenderer* r = all[at];
        const SceneObject& o = r->object();
        if (o.scene() != scene) continue;
        const GpuMesh& g = meshes_[size_t(r->mesh)];
        const glm::mat4 model = matrices_->of(o);
        const glm::vec3 x(model[0]), y(model[1]), z(model[2]), centre(model[3]);
        // The bounding sphere grows with the longest column of the model matrix: an unrotated
        // scale of (1, 3, 2) gives 3, so a radius of 0.87 becomes about 2.6.
        const float stretch = std::sqrt(std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)}));
        if (frustum.outside(centre, g.radius * stretch)) {
            ++culled_;
            continue;
        }
        const Material& look = r->sharedMaterial();
        // Two renderers share a batch when mesh, texture, winding and transparency agree. Colour
        // is left out because it travels per instance, so a red and a blue box can go in one call.
        // A negative determinant means the model mirrors the mesh, which reverses its winding.
        const BatchKey key{r->mesh, look.mainTexture.empty() ? 0u : texture(look.mainTexture),
                           glm::dot(glm::cross(x, y), z) < 0.0f, look.color.a < 1.0f};
        // The batch number is the key's position in keys_, in order of first appearance this
        // frame.
        size_t batch = 0;
        while (batch < keys_.size() && !(keys_[batch] == key)) ++batch;
        if (batch == keys_.size()) keys_.push_back(key);
        // Depth is measured along the view direction, not as a straight distance.
        const uint32_t depth = orderedBits(glm::dot(centre - eye, forward));
        // Opaque: by batch, then front to back. Transparent, after every opaque one: back to
        // front whatever the batch.
        const uint64_t order =
            key.transparent ? kTransparentBit | uint64_t(~depth) : (uint64_t(batch) << 32) | depth;
        // Inverting the depth bits reverses their order: depth 1 (0x3F800000) becomes 0xC07FFFFF
        // and depth 2 (0x40000000) becomes 0xBFFFFFFF, so the farther one sorts first. An opaque
        // item has its batch number in the upper half, so batches stay together and depth only
        // orders items within them.
        items_.push_back({order, uint32_t(unsorted_.size()), uint32_t(batch)});
        unsorted_.push_back({model, {look.color.r, look.color.g, look.color.b, look.color.a}});
    }
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.key < b.key; });

    // The opaque batches, each drawn once, nearest first; then the transparent items, farthest
    // first, in runs of one batch.
    batches_.clear();
    instances_.clear();
    // Starts a batch with a count of 0. For opaque batches first is at this stage an index into
    // items_, replaced once they are in drawing order; for transparent ones it points into
    // instances_ from the start.
    auto batchOf = [&](const Item& item, int first) {
        const BatchKey& k = keys_[item.batch];
        return Batch{first, 0, k.mesh, k.texture, k.mirrored, k.transparent};
    };
    size_t i = 0;
    while (i < items_.size() && !(items_[i].key & kTransparentBit)) {
        Batch b = batchOf(items_[i], int(i));
        const uint32_t batch = items_[i].batch;
        for (; i < items_.size() && !(items_[i].key & kTransparentBit) && items_[i].batch == batch;
             ++i)
            ++b.count;
        batches_.push_back(b);
    }
    // Each opaque batch's items are nearest first, so its first item is its nearest.
    std::stable_sort(batches_.begin(), batches_.end(), [&](const Batch& a, const Batch& b) {
        // The cast drops the batch number in the key's upper half and leaves the depth.
        return uint32_t(items_[size_t(a.first)].key) < uint32_t(items_[size_t(b.first)].key);
    });
    for (Batch& b : batches_) {
        const int from = b.first;
        // From here first is the batch's place in instances_, which is what draw() expects.
        b.first = int(instances_.size());
        for (int k = 0; k < b.count; ++k)
            instances_.push_back(unsorted_[items_[size_t(from + k)].instance]);
    }
    for (; i < items_.size(); ++i) {
        // Items of one batch join only when neighbours in depth order: batches 4, 4, 7, 4 become
        // three draws of 2, 1 and 1, since merging the last would break the back-to-front order.
        // The look at i - 1 is reached only after a transparent batch exists, so i is at least 1.
        if (batches_.empty() || !batches_.back().transparent ||
            items_[i].batch != items_[i - 1].batch)
            batches_.push_back(batchOf(items_[i], int(instances_.size())));
        ++batches_.back().count;
        instances_.push_back(unsorted_[items_[i].instance]);
    }
}

// Points the instance attributes at the batch's first instance, because the instanced call used
// here has no way to start further on. The instance buffer must be bound to GL_ARRAY_BUFFER, as
// glVertexAttribPointer takes whatever is bound there. The model matrix has to be the first member
// of Instance, since its columns are read from the start of the record.
void Renderer::draw(const Batch& b) {
    const GpuMesh& g = meshes_[size_t(b.mesh)];
    glBindVertexArray(g.vao);
    const size_t base = size_t(b.first) * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
    glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, colour)));
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, b.count);
    ++drawCalls_;
    triangles_ += long(g.count / 3) * b.count;
}

void Renderer::render(World& world, glm::ivec2 viewport) {
    drawCalls_ = 0;
    triangles_ = 0;
    drawn_ = culled_ = 0;
    glViewport(0, 0, viewport.x, viewport.y);
    Camera* camera = Camera::main();
    const Color clear = camera ? camera->clearColor : Color{0.05f, 0.06f, 0.08f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear respects the depth mask, so with writes off the old depths would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Scene* scene = world.activeScene();
    // The screen is already cleared, so a world without a camera or a scene shows the plain
    // background and the counters stay at 0.
    if (!camera || !scene || !program_) return;
    const Light* light = Light::of(*scene);

    // Our cameras look along +Z; GL's look along -Z, hence the flip of the view's z axis. The flip
    // mirrors the picture, so faces wound counter-clockwise seen from outside (as the primitive
    // meshes are) come out clockwise on the screen: GL_CW is the front.
    const Transform& ct = camera->object().transform();
    // Multiplying by the inverse of the camera's scale cancels it, so a camera under a scaled
    // parent does not stretch the picture.
    const glm::mat4 view =
        glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
        glm::inverse(ct.localToWorld() * glm::scale(glm::mat4(1.0f), 1.0f / ct.lossyScale()));
    // A viewport of zero height gets an aspect of 1 rather than a division by zero.
    const float aspect = viewport.y > 0 ? float(viewport.x) / float(viewport.y) : 1.0f;
    const glm::mat4 projection = glm::perspective(glm::radians(camera->fieldOfView), aspect,
                                                  camera->nearClip, camera->farClip);
    const glm::mat4 viewProjection = projection * view;
    collect(world, viewProjection, ct.position(), ct.forward());
    drawn_ = int(instances_.size());

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // A scene without a light is lit by a white one slanting down, with a grey ambient of 0.4.
    const glm::vec3 lightDir =
        light ? light->object().transform().forward() : glm::normalize(glm::vec3(-0.3f, -1, 0.4f));
    const float intensity = light ? light->intensity : 1.0f;
    glUniform3fv(uniforms_.lightDirection, 1, glm::value_ptr(lightDir));
    glUniform3fv(uniforms_.lightColor, 1,
                 glm::value_ptr(light ? rgb(light->color) * intensity : glm::vec3(1)));
    glUniform3fv(uniforms_.ambient, 1,
                 glm::value_ptr(light ? rgb(light->ambient) : glm::vec3(0.4f)));
    glUniform3fv(uniforms_.camera, 1, glm::value_ptr(ct.position()));
    glUniform1i(uniforms_.fog, camera->fog ? 1 : 0);
    glUniform3fv(uniforms_.fogColor, 1, glm::value_ptr(rgb(camera->fogColor)));
    glUniform2f(uniforms_.fogRange, camera->fogStart, camera->fogEnd);
    glActiveTexture(GL_TEXTURE0);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    // Grows with half as much again to spare and never shrinks: 10000 bytes needed make a store of
    // 15000, and anything small gets at least 4096.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes + bytes / 2, size_t(4096));
    // A fresh store each frame (the old one is the driver's to drop once drawn from), so the
    // upload never waits for the GPU to finish reading last frame's instances.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());

    // Matches no texture in use, so the first batch sets the binding and the textured flag even
    // when its texture is 0. That matters because collect() may have bound textures while making
    // them.
    unsigned boundTexture = ~0u;
    int cull = -1;  // 0 off, 1 front clockwise, 2 front counter-clockwise
    bool blending = false;
    for (const Batch& b : batches_) {
        if (b.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glUniform1i(uniforms_.textured, b.texture ? 1 : 0);
            boundTexture = b.texture;
        }
        // Unmirrored models show clockwise fronts after the view's flip; a mirrored model reverses
        // that once more, so its fronts are counter-clockwise.
        const int wantCull = meshes_[size_t(b.mesh)].twoSided ? 0 : b.mirrored ? 2 : 1;
        if (wantCull != cull) {
            if (wantCull == 0) {
                glDisable(GL_CULL_FACE);
            } else {
                // Culling is off only after a two-sided batch; at the first batch, where cull is
                // -1, enabling it again changes nothing.
                if (cull <= 0) glEnable(GL_CULL_FACE);
                glFrontFace(wantCull == 1 ? GL_CW : GL_CCW);
            }
            cull = wantCull;
        }
        // Switched on once and left on, since the transparent batches come after all the opaque
        // ones.
        if (b.transparent && !blending) {
            // Transparent things blend over what is behind them and hide nothing behind them.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        draw(b);
    }
    // Depth writes, blending, culling and winding go back to GL's defaults, so drawing that
    // follows does not inherit the last batch's state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
