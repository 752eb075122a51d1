// The PNG reader's code, for the PNG tools and tests.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
