#pragma once

#include <filesystem>
#include <string>

// The GUI tests' surroundings, set by their main: the two offscreen screens, the project's fonts
// and the folder where grabs go.

// KZ_DOSSIER_CAPTURES (the build tree's captures/), made when missing.
std::filesystem::path DossierCaptures();

// Compares a PNG with the golden image ANom of the test folder's Images/, pixel by pixel: each
// channel may differ by ATolerance (0: exact, for images without text). KZ_MAJ_IMAGES=1 writes
// the PNG over the golden image instead, for review. An empty text when they match, else what
// differs.
std::string ComparerImageReference(const std::filesystem::path& APng, const std::string& ANom,
                                   int ATolerance);
