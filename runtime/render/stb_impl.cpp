// The single home of the stb library's code: the font baker.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
