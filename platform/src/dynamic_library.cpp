/*
 * Owns one dlopen handle and closes it on destruction. Moves transfer the handle and leave the
 * source empty, so each handle is closed once. load() returns an object even on failure, holding a
 * null handle, and symbol() reports that case as an error.
 */
#include "tilma/platform/dynamic_library.h"

#include "tilma/platform/file_lookup.h"

#include <dlfcn.h>
#include <utility>

namespace tilma::platform {

DynamicLibrary::~DynamicLibrary() {
    unload();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    // Without this check, self-assignment would close the handle it then keeps.
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

DynamicLibrary DynamicLibrary::load(const std::string& path, std::string* error) {
    // The path is matched without regard to case; when nothing matches, dlopen gets it as given
    // and reports the failure.
    std::string file = findPathNoCase(path);
    if (file.empty())
        file = path;
    // dlopen searches the library path for names without a '/'; a plug-in is always a file.
    if (file.find('/') == std::string::npos)
        file = "./" + file;
    // RTLD_NOW resolves every reference at load, so a library with missing symbols fails here and
    // not at first call. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        const char* text = ::dlerror();
        *error = text ? text : "unknown error";
    }
    return DynamicLibrary(handle);
}

void* DynamicLibrary::symbol(const char* name, std::string* error) const {
    if (!handle_ || !name) {
        if (error)
            *error = "no library is loaded";
        return nullptr;
    }
    ::dlerror(); // forget an earlier failure so that the text below is this look-up's
    void* address = ::dlsym(handle_, name);
    if (!address && error) {
        const char* text = ::dlerror();
        *error = text ? text : std::string("undefined symbol: ") + name;
    }
    return address;
}

void DynamicLibrary::unload() {
    if (handle_)
        ::dlclose(std::exchange(handle_, nullptr));
}

} // namespace tilma::platform
