#pragma once
// The user password code scrambler.
//
// The console keeps each user password (elements 413 to 415, parameters
// kPassword1 and kPassword2 of instance 0) as two 32-bit values in its own
// scrambled form; the editor shows and takes it as an 8-byte code.
// ScrambleCode and UnscrambleCode are exact inverses for every pair of values
// and every code. A code of eight zero bytes is the empty password (values 0
// and 0).

#include <cstdint>

class CElement;

// Two values -> 8 code bytes and a terminating 0 (code has room for 9); 0.
int ScrambleCode(uint32_t first, uint32_t second, char* code);
// 8 code bytes -> the two values; 0.
int UnscrambleCode(const char* code, uint32_t* first, uint32_t* second);
// Stores a code into a password element (kPassword1, kPassword2 of instance 0,
// guarded write with the mask, origin user edit): 0, -3 for another element,
// or the write's result.
int SetScrambledCode(CElement** elements, int element, const char* code, uint32_t mask);
// Reads the code of a password element into code (9 bytes): 0; -3 and eight
// blanks for another element.
int GetScrambledCode(CElement** elements, int element, char* code);
