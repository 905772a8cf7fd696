/*
 * Declares the function that gives the settings file's name as a std::string.
 */
#pragma once
#include <string>

std::string settings_name();
