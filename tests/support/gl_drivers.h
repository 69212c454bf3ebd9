#pragma once

namespace test {

// Mesa's drivers are unloaded when a window closes, before the leak check at exit runs, and the
// few allocations they keep then show up with no library name. Kept loaded, the sanitizer build's
// suppressions (tests/support/lsan.supp) can name them. Call before opening a window.
void keepGlDriversLoaded();

}  // namespace test
