#pragma once

#include <cstddef>

class wxXmlDocument;

// Reads bytes as one XML document, all or nothing: true, with the document's tree, only when
// they are one well-formed UTF-8 document with a root element, without document type (so no
// entity is ever expanded), nested at most maxDepth elements deep. The bytes are checked before
// the toolkit builds its tree, which it frees recursively. The shortcut and preference files
// are read through it.
bool loadCheckedXml(const char* data, size_t size, int maxDepth, wxXmlDocument& document);

// As loadCheckedXml, with the tree built by the checking pass itself, so the bytes are parsed
// once: elements with their attributes in document order, and text (CDATA sections as text;
// text of white space alone is left out, as the toolkit leaves it out by default). Comments and
// processing instructions are not kept. For the readers that only look the tree up (GUI
// descriptions, localisation files); costs about two thirds of loadCheckedXml.
bool loadCheckedXmlTree(const char* data, size_t size, int maxDepth, wxXmlDocument& document);
