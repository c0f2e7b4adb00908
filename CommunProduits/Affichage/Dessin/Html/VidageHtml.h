#pragma once

#include "CommunProduits/Base/String.h"

class THtmlDocument;

// The tree of a document as text, for tests and tools: one line per node in tree order, indented
// three spaces a level, with its tag, its decoded values and its debug line, once every node has
// inherited its style. Lines end with a line feed.
String ArbreHtmlEnTexte(THtmlDocument& ADocument);
