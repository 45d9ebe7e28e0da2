#include "tilma/modelkit/text.h"

#include "MODSVC32.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tilma::modelkit {

std::string format(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, arguments);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(arguments);
    return text;
}

std::string tabItem(const char* list, int index) {
    // The model services copy an item as far as the buffer goes: size it for the whole list.
    const std::size_t length = list ? std::strlen(list) : 0;
    std::vector<char> item(length + 1, '\0');
    TRH_GetTabDelimitedItem(item.data(), static_cast<int>(item.size()), list ? list : "", index);
    return item.data();
}

} // namespace tilma::modelkit
