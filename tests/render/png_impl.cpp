// The PNG reader's code, for png_check.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
