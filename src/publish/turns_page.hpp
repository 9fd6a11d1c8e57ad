// The site's list of its turns' pages, newest first.
#pragma once

#include "io/text_file.hpp"
#include "publish/page_source.hpp"

void writeTurnsPage(TextFile& file, const PageSource& source, long long madeAt);
