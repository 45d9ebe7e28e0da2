#pragma once

#include "tilma/platform/export.h"

#include <string>

// Loading plug-ins (model and data-source ".DLL" files, which are ELF shared objects here).
namespace tilma::platform {

// One loaded library; unloads it when destroyed. Move-only.
class TILMA_PLATFORM_API DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the file at `path`, found without regard to case, with all its symbols bound now and
    // kept local. On failure the result is empty and `error` (when given) holds the system's text.
    static DynamicLibrary load(const std::string& path, std::string* error = nullptr);

    // The address of an exported symbol, or nullptr; then `error` (when given) holds the system's text
    // for the failed look-up.
    void* symbol(const char* name, std::string* error = nullptr) const;

    // Typed look-up of an exported function.
    template <typename Function> Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

    bool isLoaded() const { return handle_ != nullptr; }
    explicit operator bool() const { return isLoaded(); }

    // Unloads now; the object is empty afterwards.
    void unload();

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

} // namespace tilma::platform
