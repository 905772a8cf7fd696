#pragma once
// Texts of model lines written between double quotes, in the two forms
// the lines use.
//
// Escaped form (the rows after a trunk's lines): a backslash starts an
// escape: \r, \n and \t stand for CR, LF and TAB, \" for a double quote
// and \\ for a backslash; a backslash before any other byte stands for
// itself with that byte. Bytes are taken one at a time, so a two-byte
// character whose second byte is a backslash is written with that byte
// escaped as well.
//
// Doubled form (the columns and list parts of trunk and item lines, where
// stored paths hold single backslashes): backslashes stand as they are and
// a double quote inside is written twice. A reader that toggles at every
// double quote sees every byte of the text inside quotes and leaves the
// literal outside them, so it still ends the field behind the literal.
//
// The readers take a literal at the start of the given text (its first
// byte a double quote); the decoders may write over the literal itself.

#include <cstddef>
#include <string>
#include <string_view>

void append_escaped_literal(std::string& out, std::string_view text);
// Bytes of the escaped literal at the text's start through its closing
// quote; 0 when it does not close.
std::size_t escaped_literal_length(std::string_view text);
// Writes the text an escaped literal stands for to out; its length.
std::size_t unescape_literal(std::string_view literal, char* out);

void append_doubled_literal(std::string& out, std::string_view text);
// Bytes of the doubled literal at the text's start through its closing
// quote; 0 when it does not close.
std::size_t doubled_literal_length(std::string_view text);
// Writes the text a doubled literal stands for to out; its length.
std::size_t undouble_literal(std::string_view literal, char* out);
