/*
 * Declares a word count over a text passed by reference.
 */
#pragma once
#include <cstddef>
#include <string>

std::size_t word_count(const std::string& text);
