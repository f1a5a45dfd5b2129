// The image loader, PNG writer and Vorbis decoder the engine uses, for the
// browser build.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image.h"
#include "stb_image_write.h"
#include "stb_vorbis.h"
