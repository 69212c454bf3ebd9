#pragma once
// Draws the running scene with OpenGL 3.3 core (kept to what GLES 3 / WebGL 2 also has): the main
// camera's view of every switched-on mesh renderer, lit by the scene's directional light, with
// distance fog. Needs a current GL context; everything else about the scene it reads from the
// components.
//
// A frame, in order:
//   1. the mesh renderers of the running scene from their switched-on list (no walk of the scene);
//      those wholly outside the view's frustum are left out (a bounding sphere per mesh)
//   2. the rest grouped into batches by mesh and look (texture, mirrored or not): opaque ones
//      front to back, batches ordered by their nearest member; transparent ones (alpha below 1)
//      back to front, consecutive ones of a batch together
//   3. one instance buffer for the frame (model matrix and colour per instance), one instanced draw
//      per batch: a crowd of soldiers built from a dozen parts each costs a draw call per kind of
//      part, not per part
//   4. blending only for the transparent batches; back faces culled (the plane, one-sided, is
//      drawn from both sides as it always was)
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_components.h"

namespace engine {

class World;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and uploads the primitive meshes; false (with a log line) on failure.
    bool init();
    // Draws into the framebuffer bound now, over the viewport's size.
    void render(World& world, glm::ivec2 viewport);

    // What the last render() asked of the GPU.
    int drawCalls() const { return drawCalls_; }
    long triangles() const { return triangles_; }
    // Mesh renderers drawn, and those left out as outside the view.
    int drawn() const { return drawn_; }
    int culled() const { return culled_; }

    // One instance as the vertex shader reads it.
    struct Instance {
        glm::mat4 model;
        glm::vec4 colour;
    };

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
        float radius = 0.0f;  // of the sphere round the origin that holds every vertex
        bool twoSided = false;
    };
    // What the frame's sort works on: a key that orders the draws, and the instance it stands for.
    struct Item {
        uint64_t key;
        uint32_t instance;
        uint32_t batch;  // in keys_
    };
    struct Batch {
        int first = 0, count = 0;
        PrimitiveMesh mesh = PrimitiveMesh::Box;
        unsigned texture = 0;
        bool mirrored = false, transparent = false;
    };
    unsigned texture(const std::string& name);
    void collect(World& world, const glm::mat4& viewProjection, const glm::vec3& eye,
                 const glm::vec3& forward);
    void draw(const Batch& batch);

    class WorldMatrices;
    std::unique_ptr<WorldMatrices> matrices_;
    unsigned program_ = 0;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    struct Uniforms {
        int viewProjection = -1, texture = -1, textured = -1, lightDirection = -1, lightColor = -1,
            ambient = -1, camera = -1, fog = -1, fogColor = -1, fogRange = -1;
    } uniforms_;
    std::array<GpuMesh, 5> meshes_{};  // by PrimitiveMesh
    std::map<std::string, unsigned> textures_;

    // The frame's working lists, kept so their memory is reused from frame to frame.
    std::vector<Instance> unsorted_, instances_;
    std::vector<Item> items_;
    std::vector<Batch> batches_;
    struct BatchKey {
        PrimitiveMesh mesh;
        unsigned texture;
        bool mirrored, transparent;
        bool operator==(const BatchKey&) const = default;
    };
    std::vector<BatchKey> keys_;

    int drawCalls_ = 0;
    long triangles_ = 0;
    int drawn_ = 0, culled_ = 0;
};

}  // namespace engine
