#pragma once

#include "CommunProduits/Base/String.h"

// The media type of an attachment by its extension, compared exactly and case-sensitively;
// "application/octet-stream" for any other.
StringView TypeMediaPieceJointe(StringView AExtension);
