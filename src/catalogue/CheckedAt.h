#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Checked positional access to the catalogue's arrays (and the game's other arrays indexed by
// catalogue positions). A position outside the array, such as a story index kept in the
// profile after the catalogue lost that story, throws std::out_of_range with a message like
// "story index 7 outside the 3 stories"; the engine's guard turns it into one log line and
// abandons the hook or handler that asked. Nothing is ever read past an array's end.
//
//   CheckedAt(allStoryInformation, _storyNo, "story", "stories")

[[noreturn]] void ThrowIndexOutside(int index, std::size_t size, std::string_view item, std::string_view items);

template <class T, class A>
[[nodiscard]] const T& CheckedAt(const std::vector<T, A>& array, int index, std::string_view item,
                                 std::string_view items) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
        ThrowIndexOutside(index, array.size(), item, items);
    }
    return array[static_cast<std::size_t>(index)];
}

template <class T, class A>
[[nodiscard]] T& CheckedAt(std::vector<T, A>& array, int index, std::string_view item, std::string_view items) {
    const std::vector<T, A>& readOnly = array;
    return const_cast<T&>(CheckedAt(readOnly, index, item, items));
}
