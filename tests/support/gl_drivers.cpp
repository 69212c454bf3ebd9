#include "support/gl_drivers.h"

#include <dlfcn.h>

#include <filesystem>

namespace test {

void keepGlDriversLoaded() {
    std::error_code ec;
    for (const char* dir :
         {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib/dri"})
        for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"})
            if (std::filesystem::exists(std::filesystem::path(dir) / driver, ec))
                dlopen((std::filesystem::path(dir) / driver).c_str(), RTLD_NOW | RTLD_NODELETE);
    dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    // glvnd's libEGL stays too: reloaded fresh, it would take Mesa's kept API for its own default
    // and not pass an eglBindAPI on, so an ES context after a desktop one came out desktop GL.
    dlopen("libEGL.so.1", RTLD_NOW | RTLD_NODELETE);
}

}  // namespace test
