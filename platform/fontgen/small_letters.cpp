// SPDX-License-Identifier: MIT
// The small font's letters (notation in small_letters.h). Rows at size 6: the cap
// line falls on pixel row 2, the x-height line on 5, the middles on 6 and 8, the
// baseline on 11; a bowl's sides stand at least 7 units (3 pixels) apart so that a
// copy one pixel to the right leaves a gap between them.
#include "platform/fontgen/small_letters.h"

// Shapes used again and again, written out so that each letter reads on one line.
#define CAP_O "l+3,T r-3,T r,T+4 r,B-4 r-3,B l+3,B l,B-4 l,T+4 l+3,T"
// A closed octagon: eight corners, with the first point given again as the ninth so that the
// stroke joins up. Each corner is cut 3 units across and 3 down: X+3 is -5 + 3 = -2 and B-3 is 9 -
// 3 = 6, while CAP_O cuts its taller corners 4 down. The flat top runs from l+3 to r-3, so r - l
// must stay above 6 or the top shrinks to a point and then turns back on itself; at 7 units one
// unit of it is left. Both shapes have to remain string literals, since Q joins its tail to CAP_O
// by literal concatenation.
#define SMALL_O "l+3,X r-3,X r,X+3 r,B-3 r-3,B l+3,B l,B-3 l,X+3 l+3,X"

// Each entry carries its own byte, so a position here is not a character code: the bytes rise but
// jump from 0xAF to 0xE0, and only letters appear. Case matters in the notation, M being -2 and m
// being 2. Example: for bounds -8 and 9, l is -5, r is 5, c is 0 and p3 is -2; A then climbs from
// (-5,9) to (-5,-7), peaks at (0,-12), comes down to (5,9), lifts the pen and draws its bar at M+2
// = 0. Look-alike Latin and Cyrillic letters hold separate copies of their strokes, so a change to
// one must be repeated in the other.
const LetterDrawing SmallLetters[] = {
    // Latin capitals.
    {'A', "l,B l,T+5 c,T r,T+5 r,B|l,M+2 r,M+2"},
    {'B', "l,T r-4,T r-1,T+3 r-1,M-3 r-4,M l,M|r-4,M r,M+3 r,B-3 r-3,B l,B l,T"},
    {'C', "r,T+3 r-3,T l+3,T l,T+4 l,B-4 l+3,B r-3,B r,B-3"},
    {'D', "l,T r-4,T r,T+4 r,B-4 r-4,B l,B l,T"},
    {'E', "r,T l,T l,B r,B|l,M r-2,M"},
    {'F', "r,T l,T l,B|l,M r-2,M"},
    {'G', "r,T+3 r-3,T l+3,T l,T+4 l,B-4 l+3,B r-3,B r,B-3 r,M+1 c,M+1"},
    {'H', "l,T l,B|r,T r,B|l,M r,M"},
    {'I', "c,T c,B"},
    {'J', "r,T r,B-3 r-3,B l+3,B l,B-3"},
    {'K', "l,T l,B|r,T l,M+2|l+3,M r,B"},
    {'L', "l,T l,B r,B"},
    {'M', "l,B l,T c,4 r,T r,B"},
    {'N', "l,B l,T r,B r,T"},
    {'O', CAP_O},
    {'P', "l,B l,T r-3,T r,T+3 r,M-1 r-3,M+2 l,M+2"},
    {'Q', CAP_O "|r-2,B-2 r,B+2"},
    {'R', "l,B l,T r-3,T r,T+3 r,M-1 r-3,M+2 l,M+2|c,M+2 r,B"},
    {'S', "r,T+3 r-3,T l+3,T l,T+3 l,M-3 l+3,M r-3,M r,M+3 r,B-3 r-3,B l+3,B l,B-3"},
    {'T', "l,T r,T|c,T c,B"},
    {'U', "l,T l,B-3 l+3,B r-3,B r,B-3 r,T"},
    {'V', "l,T c,B r,T"},
    {'W', "l,T p2,B c,M p8,B r,T"},
    {'X', "l,T r,B|r,T l,B"},
    {'Y', "l,T c,M|r,T c,M c,B"},
    {'Z', "l,T r,T l,B r,B"},
    // Latin small letters.
    {'a', "r,X r,B|r,X+3 r-3,X l+3,X l,X+3 l,B-3 l+3,B r-3,B r,B-3"},
    {'b', "l,T l,B r-3,B r,B-3 r,X+3 r-3,X l,X"},
    {'c', "r,X+3 r-3,X l+3,X l,X+3 l,B-3 l+3,B r-3,B r,B-3"},
    {'d', "r,T r,B l+3,B l,B-3 l,X+3 l+3,X r,X"},
    {'e', "l,m r,m r,X+3 r-3,X l+3,X l,X+3 l,B-3 l+3,B r-1,B"},
    {'f', "r,T c+1,T c,T+2 c,B|l,X r,X"},
    {'g', "r,X r,D-3 r-3,D l+2,D|r,X+3 r-3,X l+3,X l,X+3 l,B-3 l+3,B r-3,B r,B-3"},
    {'h', "l,T l,B|l,X+3 l+3,X r-3,X r,X+3 r,B"},
    {'i', "c,X c,B|c,-12 c,-11"},
    {'j', "r,X r,D-2 r-2,D l,D-1|r,-12 r,-11"},
    {'k', "l,T l,B|r,X l,m+1|l+3,m r,B"},
    {'l', "c,T c,B"},
    {'m', "l,X l,B|l,X+2 l+2,X c-2,X c,X+2 c,B|c,X+2 c+2,X r-2,X r,X+2 r,B"},
    {'n', "l,X l,B|l,X+3 l+3,X r-3,X r,X+3 r,B"},
    {'o', SMALL_O},
    {'p', "l,D l,X r-3,X r,X+3 r,B-3 r-3,B l,B"},
    {'q', "r,D r,X l+3,X l,X+3 l,B-3 l+3,B r,B"},
    {'r', "l,X l,B|l,X+3 l+3,X r,X"},
    {'s', "r,X l+2,X l,X+2 l+2,m r-2,m r,m+2 r,B-1 r-2,B l,B"},
    {'t', "c,T+3 c,B-2 c+2,B r,B|l,X r,X"},
    {'u', "l,X l,B-3 l+3,B r-3,B r,B-3|r,X r,B"},
    {'v', "l,X c,B r,X"},
    {'w', "l,X p2,B c,m p8,B r,X"},
    {'x', "l,X r,B|r,X l,B"},
    {'y', "l,X c,B|r,X p3,D"},
    {'z', "l,X r,X l,B r,B"},
    // Cyrillic capitals.
    {0x80, "l,B l,T+5 c,T r,T+5 r,B|l,M+2 r,M+2"},                                            // А
    {0x81, "r,T l,T l,B r-3,B r,B-3 r,M+3 r-3,M l,M"},                           // Б
    {0x82, "l,T r-4,T r-1,T+3 r-1,M-3 r-4,M l,M|r-4,M r,M+3 r,B-3 r-3,B l,B l,T"},  // В
    {0x83, "r,T l,T l,B"},                                                      // Г
    {0x84, "l,B+4 l,B r,B r,B+4|l+2,B p3,M p3+1,T r-2,T r-2,B"},                 // Д
    {0x85, "r,T l,T l,B r,B|l,M r-2,M"},                                        // Е
    {0x86, "c,T c,B|l,T p3,M l,B|r,T p7,M r,B|p3,M p7,M"},                       // Ж
    {0x87, "l,T+3 l+3,T r-3,T r,T+3 r,M-3 r-3,M c-1,M|r-3,M r,M+3 r,B-3 r-3,B l+3,B l,B-3"},  // З
    {0x88, "l,T l,B r,T r,B"},                                                  // И
    {0x89, "l,T l,B r,T r,B|p3,-16 c,-14 p7,-16"},                              // Й
    {0x8A, "l,T l,B|r,T l+3,M r,B|l,M l+3,M"},                                  // К
    {0x8B, "l,B p3,T r,T r,B"},                                                 // Л
    {0x8C, "l,B l,T c,4 r,T r,B"},                                              // М
    {0x8D, "l,T l,B|r,T r,B|l,M r,M"},                                          // Н
    {0x8E, CAP_O},                                                              // О
    {0x8F, "l,B l,T r,T r,B"},                                                  // П
    {0x90, "l,B l,T r-3,T r,T+3 r,M-1 r-3,M+2 l,M+2"},                           // Р
    {0x91, "r,T+3 r-3,T l+3,T l,T+4 l,B-4 l+3,B r-3,B r,B-3"},                   // С
    {0x92, "l,T r,T|c,T c,B"},                                                  // Т
    {0x93, "l,T c,2|r,T l+2,B l,B"},                                            // У
    {0x94, "c,T c,B|l+3,-9 r-3,-9 r,-6 r,1 r-3,4 l+3,4 l,1 l,-6 l+3,-9"},          // Ф
    {0x95, "l,T r,B|r,T l,B"},                                                  // Х
    {0x96, "l,T l,B r,B r,B+4|r-2,T r-2,B"},                                    // Ц
    {0x97, "l,T l,M-1 l+3,M+2 r,M+2|r,T r,B"},                                  // Ч
    {0x98, "l,T l,B r,B r,T|c,T c,B"},                                          // Ш
    {0x99, "l,T l,B r,B r,B+4|r-2,T r-2,B|p4,T p4,B"},                          // Щ
    {0x9A, "l,T p3,T p3,B r-3,B r,B-3 r,M+3 r-3,M p3,M"},                        // Ъ
    {0x9B, "l,T l,B p5,B p6+1,B-3 p6+1,M+3 p5,M l,M|r,T r,B"},                   // Ы
    {0x9C, "l,T l,B r-3,B r,B-3 r,M+3 r-3,M l,M"},                               // Ь
    {0x9D, "l,T+3 l+3,T r-3,T r,T+4 r,B-4 r-3,B l+3,B l,B-3|p3,M r,M"},           // Э
    {0x9E, "l,T l,B|l,M p4,M|p4+3,T r-3,T r,T+4 r,B-4 r-3,B p4+3,B p4,B-4 p4,T+4 p4+3,T"},  // Ю
    {0x9F, "r,B r,T l+3,T l,T+3 l,-4 l+3,0 r,0|l+4,0 l,B"},                       // Я
    // Cyrillic small letters.
    {0xA0, "r,X r,B|r,X+3 r-3,X l+3,X l,X+3 l,B-3 l+3,B r-3,B r,B-3"},           // а
    {0xA1, "r,T l+3,T l,T+3 l,B-3 l+3,B r-3,B r,B-3 r,X+3 r-3,X l,X"},           // б
    {0xA2, "l,X r-4,X r-1,X+2 r-4,m l,m|r-4,m r,m+2 r,B-2 r-3,B l,B l,X"},        // в
    {0xA3, "r,X l,X l,B"},                                                      // г
    {0xA4, "l,B+4 l,B r,B r,B+4|l+2,B p3,m p3+1,X r-2,X r-2,B"},                 // д
    {0xA5, "l,m r,m r,X+3 r-3,X l+3,X l,X+3 l,B-3 l+3,B r-1,B"},            // е
    {0xA6, "c,X c,B|l,X p3,m l,B|r,X p7,m r,B|p3,m p7,m"},                       // ж
    {0xA7, "l,X+1 l+2,X r-3,X r,X+2 r-2,m c-1,m|r-2,m r,m+3 r,B-2 r-3,B l+2,B l,B-1"},  // з
    {0xA8, "l,X l,B r,X r,B"},                                                  // и
    {0xA9, "l,X l,B r,X r,B|p3,-11 c,-8 p7,-11"},                               // й
    {0xAA, "l,X l,B|r,X l+3,m r,B|l,m l+3,m"},                                  // к
    {0xAB, "l,B p3,X r,X r,B"},                                                 // л
    {0xAC, "l,B l,X c,B-1 r,X r,B"},                                              // м
    {0xAD, "l,X l,B|r,X r,B|l,m r,m"},                                          // н
    {0xAE, SMALL_O},                                                            // о
    {0xAF, "l,B l,X r,X r,B"},                                                  // п
    {0xE0, "l,D l,X r-3,X r,X+3 r,B-3 r-3,B l,B"},                               // р
    {0xE1, "r,X+3 r-3,X l+3,X l,X+3 l,B-3 l+3,B r-3,B r,B-3"},                   // с
    {0xE2, "l,X r,X|c,X c,B"},                                                  // т
    {0xE3, "l,X c,B|r,X p3,D"},                                                 // у
    {0xE4, "c,T c,D|c,X l+2,X l,X+3 l,B-3 l+2,B r-2,B r,B-3 r,X+3 r-2,X c,X"},    // ф
    {0xE5, "l,X r,B|r,X l,B"},                                                  // х
    {0xE6, "l,X l,B r,B r,B+4|r-2,X r-2,B"},                                    // ц
    {0xE7, "l,X l,0 l+3,m r,m|r,X r,B"},                                        // ч
    {0xE8, "l,X l,B r,B r,X|c,X c,B"},                                          // ш
    {0xE9, "l,X l,B r,B r,B+4|r-2,X r-2,B|p4,X p4,B"},                          // щ
    {0xEA, "l,X p3,X p3,B r-3,B r,B-2 r,3 r-3,1 p3,1"},                          // ъ
    {0xEB, "l,X l,B p5,B p6+1,B-2 p6+1,3 p5,1 l,1|r,X r,B"},                     // ы
    {0xEC, "l,X l,B r-3,B r,B-2 r,3 r-3,1 l,1"},                                 // ь
    {0xED, "l,X+1 l+3,X r-3,X r,X+3 r,B-3 r-3,B l+3,B l,B-1|c,m r,m"},           // э
    {0xEE, "l,X l,B|l,m p4,m|p4+3,X r-3,X r,X+3 r,B-3 r-3,B p4+3,B p4,B-3 p4,X+3 p4+3,X"},  // ю
    {0xEF, "r,B r,X l+3,X l,X+2 l,m-1 l+3,m r,m|l+3,m l,B"},                      // я
    {0xF0, "r,T l,T l,B r,B|l,M r-2,M|p2,-16 p2+1,-16|p8-1,-16 p8,-16"},         // Ё
    {0xF1, "l,m r,m r,X+3 r-3,X l+3,X l,X+3 l,B-3 l+3,B r-1,B|p2,-10 p2+1,-10|p8-1,-10 p8,-10"},  // ё
};

// The count has to be taken here, after the initializer, because the header declares the array
// without a bound and sizeof cannot be applied to it elsewhere. Dividing by the size of one entry
// cancels the padding and the pointer width, which differ between 32-bit and 64-bit targets. The
// table gives 52 Latin letters, 64 Cyrillic ones and the 2 with dots, 118 in all, and the number
// follows by itself when an entry is added or removed. The value is a constant expression, so it
// is set before any dynamic initialization runs. The extern declarations in the header give both
// constants external linkage; without them const would keep them private to this source.
const size_t SmallLetterCount = sizeof SmallLetters / sizeof SmallLetters[0];
