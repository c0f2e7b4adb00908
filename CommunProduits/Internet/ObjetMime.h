#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

// AValeur with CR, LF and every other C0 control but TAB turned into a blank: a value put into
// a header line can neither add a line nor end the headers.
String NeutraliserControles(StringView AValeur);

// One MIME part: header lines, a body for a leaf, child parts for a multipart.
class TObjetMime {
 public:
  // Headers "Content-Type: <ATypeMedia>", then "Content-Transfer-Encoding: <ACodage>" when
  // ACodage is not empty.
  TObjetMime(StringView ATypeMedia, StringView ACodage);
  virtual ~TObjetMime();
  TObjetMime(const TObjetMime&) = delete;
  TObjetMime& operator=(const TObjetMime&) = delete;

  // Destroys the child parts; headers and body stay.
  void Vider();
  // One whole header line ("Name: value"), its controls neutralised.
  void AjouterEntete(StringView AEntete);
  // A new last child, owned by this part.
  TObjetMime& AjouterSection(StringView ATypeMedia, StringView ACodage);
  TObjetMime& GetSection(int AIndice) const;

  std::vector<String> Entetes() const { return FEntetes; }
  const String& Contenu() const { return FContenu; }
  void SetContenu(String AContenu) { FContenu = std::move(AContenu); }
  int NombreSections() const { return static_cast<int>(FSections.size()); }
  const String& Separateur() const { return FSeparateur; }
  void SetSeparateur(String ASeparateur) { FSeparateur = std::move(ASeparateur); }
  bool ReduireSiUneSeuleSection() const { return FReduireSiUneSeuleSection; }
  void SetReduireSiUneSeuleSection(bool AReduire) { FReduireSiUneSeuleSection = AReduire; }

  // The part as Internet message text: headers (with "MIME-Version: 1.0" first for AConteneur)
  // folded at "; " and encoded, then the trimmed body or the children between boundaries. Line
  // ends of a body become CR LF; a "7bit" body with a line above 998 octets is sent
  // quoted-printable.
  virtual String EnChaine(std::span<const String> AEntetesSuplementaires, bool AConteneur) const;

  // Base64 in lines of 76 characters separated by CR LF.
  static String EncoderEnBase64(std::span<const uint8_t> AContenu);

 protected:
  // EnChaine for supplementary lines whose values were neutralised already, and which may hold
  // the folds of encoded words.
  String EnChaineEntetesSurs(std::span<const String> AEntetesSurs, bool AConteneur) const;

 private:
  // The normalised body of a "7bit" leaf, or its quoted-printable form, AEnteteCodage then
  // saying so, when a line exceeds 998 octets.
  String Corps7bit(String& AEnteteCodage) const;
  size_t TailleContenus() const;
  void Ecrire(std::span<const String> AEntetesSurs, bool AConteneur, String& ASortie) const;

  std::vector<String> FEntetes;
  String FContenu;
  std::vector<std::unique_ptr<TObjetMime>> FSections;
  String FSeparateur;
  bool FReduireSiUneSeuleSection = false;
};
