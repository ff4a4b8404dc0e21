/*
 * Defines the shared context values, zero apart from the 4096 texture limit.
 */
#include "media/gl/glcaps.h"

glcapsrec glcaps{};
glbufferfns glbuf{};
int scrw = 0, scrh = 0;
int maxtexsize = 4096;
