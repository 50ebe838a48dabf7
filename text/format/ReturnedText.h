#pragma once

#include <string>
#include <utility>

// The returning form of a value text that writes into a caller's text: the same text, new.
template <typename... Params, typename... Args>
std::wstring returnedText(void (*write)(std::wstring&, Params...), Args&&... args)
{
    std::wstring text;
    write(text, std::forward<Args>(args)...);
    return text;
}
