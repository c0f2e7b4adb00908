#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"

// What the build reads of the resource-string declarations of a program's sources and writes from
// them: the DRC text and the generated unit that registers it with the identifier table.

struct TDeclarationChaine {
  std::string Cle;       // Unite_RS_Nom
  std::string Litteral;  // the u"..." literals as written
  String Texte;          // its value
  std::string Origine;   // file:line, for messages
};

class EDeclarationChaine : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every KZ_CHAINE_RESSOURCE(Unite, Nom, u"...") use of ASource, outside comments and the macro's
// own definition; the text may be split into adjacent u"..." literals. Raises EDeclarationChaine on a malformed use or escape.
std::vector<TDeclarationChaine> ExtraireDeclarations(const std::string& ASource,
                                                     const std::string& AFichier);

// Keys in ordinal order, identifiers from 65535 downwards. Raises EDeclarationChaine on a key
// declared twice.
std::map<std::string, TDeclarationChaine> TrierDeclarations(
    const std::vector<TDeclarationChaine>& ADeclarations);

// The DRC text, pure ASCII: a comment header, "#define NAME ID" per string, then the rows.
std::string EcrireDrc(const std::map<std::string, TDeclarationChaine>& AChaines,
                      const std::string& AProgramme);

// The unit that registers the DRC and the identifier table at start-up.
std::string EcrireUniteGeneree(const std::map<std::string, TDeclarationChaine>& AChaines,
                               const std::string& ADrc);
