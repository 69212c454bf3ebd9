#pragma once
// Draws the running scene with OpenGL 3.3 core (kept to what GLES 3 also has): the main camera's
// view of every enabled mesh renderer, lit by the scene's directional light, with distance fog.
// Needs a current GL context; everything else about the scene it reads from the components.
#include <map>
#include <memory>
#include <string>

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
    void render(World& world, glm::ivec2 viewport);
    // What the last render() asked of the GPU.
    int drawCalls() const { return drawCalls_; }
    long triangles() const { return triangles_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
    };
    unsigned texture(const std::string& name);

    unsigned program_ = 0;
    std::map<PrimitiveMesh, GpuMesh> meshes_;
    std::map<std::string, unsigned> textures_;
    int drawCalls_ = 0;
    long triangles_ = 0;
};

}  // namespace engine
