/*
 * Builds the message for a bad index and throws it; only size 1 takes the singular, so an empty
 * array reads "outside the 0 stories".
 */
#include "catalogue/CheckedAt.h"

#include <stdexcept>
#include <string>

void ThrowIndexOutside(int index, std::size_t size, std::string_view item, std::string_view items) {
    std::string message;
    message.append(item).append(" index ").append(std::to_string(index)).append(" outside the ");
    message.append(std::to_string(size)).append(" ").append(size == 1 ? item : items);
    throw std::out_of_range(message);
}
