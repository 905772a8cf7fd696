#pragma once
// Texts of model lines written between double quotes. Backslashes stand as
// they are in every form, as in the stored paths `"\\srv\share\a.fig"`.
//
// Doubled form (the columns and list parts of trunk and item lines): a
// double quote inside is written twice. A reader that toggles at every
// double quote sees every byte of the text inside quotes and leaves the
// literal outside them, so it still ends the field behind the literal.
//
// Row form (the texts of the rows after a trunk's lines, which keep line
// breaks): the doubled form, with CR written as "r" and LF as "n", so that
// a reader toggling at every quote still ends the field behind it.
//
// The readers take a literal at the start of the given text (its first
// byte a double quote); the decoders may write over the literal itself.

#include <cstddef>
#include <string>
#include <string_view>

void append_doubled_literal(std::string& out, std::string_view text);
// Bytes of the doubled literal at the text's start through its closing
// quote; 0 when it does not close.
std::size_t doubled_literal_length(std::string_view text);
// Writes the text a doubled literal stands for to out; its length.
std::size_t undouble_literal(std::string_view literal, char* out);

void append_row_literal(std::string& out, std::string_view text);
std::size_t row_literal_length(std::string_view text);
std::size_t unrow_literal(std::string_view literal, char* out);
