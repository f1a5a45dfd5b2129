// mbedTLS for the browser: the one cipher the game's saves use
// (game/flow/data_encrypt_ctrl.cpp: AES in CBC mode, PKCS#7 padding) and
// the cipher layer around it. The stock configuration brought every other
// cipher into the download, since the cipher layer lists them all.
// Installed as the library's config.h, so that the game sees the same
// structures the library was compiled with.
#ifndef UPDRAFT_WEB_MBEDTLS_CONFIG_H
#define UPDRAFT_WEB_MBEDTLS_CONFIG_H

#define MBEDTLS_CIPHER_MODE_CBC
#define MBEDTLS_CIPHER_PADDING_PKCS7
#define MBEDTLS_AES_C
#define MBEDTLS_CIPHER_C

#include "mbedtls/check_config.h"

#endif
