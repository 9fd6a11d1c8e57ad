// The rankings as one JSON object (UTF-8), for bots and web sites; its
// format is described by doc/rankings.schema.json.
#pragma once

#include "io/file/text_file.hpp"
#include "publish/page_source.hpp"

// Writes the document of the source's standings to the file.
void writeJsonDocument(TextFile& file, const PageSource& source);
