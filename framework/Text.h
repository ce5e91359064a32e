#pragma once
// Text helpers of the framework.
#include <string>

// The decimal number with which a text begins (after leading blanks, with an optional sign,
// digits and a fraction); 0 when the text begins with none.
double Val(const std::string& text);
