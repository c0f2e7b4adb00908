/*
 * Turns received header lines into the status line's parts, name and value pairs and a raw copy,
 * then answers lookups from them. AjouterLigne takes one line at a time, and each status line
 * clears the previous state, so lookups see only the last response. Numbered lookups read the
 * status parts directly or go through a name table to ParNom.
 */
#include "CommunProduits/Http/EntetesHttp.h"

#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

StringView SansBlancs(StringView ATexte) {
  while (!ATexte.empty() && (ATexte.front() == u' ' || ATexte.front() == u'\t'))
    ATexte.remove_prefix(1);
  while (!ATexte.empty() && (ATexte.back() == u' ' || ATexte.back() == u'\t'))
    ATexte.remove_suffix(1);
  return ATexte;
}

struct TNomRequete {
  uint32_t Numero;
  const char16_t* Nom;
};

constexpr TNomRequete kNomsRequetes[] = {
    {RequetesEntetesHttp::TypeMime, u"Content-Type"},
    {RequetesEntetesHttp::DerniereModification, u"Last-Modified"},
    {RequetesEntetesHttp::EncodageContenu, u"Content-Encoding"},
    {RequetesEntetesHttp::Emplacement, u"Location"},
    {RequetesEntetesHttp::SetCookie, u"Set-Cookie"},
    {RequetesEntetesHttp::PlageContenu, u"Content-Range"},
    {RequetesEntetesHttp::Plage, u"Range"},
};

}  // namespace

bool TEntetesHttp::AjouterLigne(std::string_view ALigne) {
  while (!ALigne.empty() && (ALigne.back() == '\n' || ALigne.back() == '\r'))
    ALigne.remove_suffix(1);
  // The blank line ends the block but clears nothing, so the headers stay readable afterwards.
  if (ALigne.empty()) return true;
  const String ligne = DepuisLatin1(ALigne);
  if (ALigne.starts_with("HTTP/")) {
    *this = {};
    // Only the first two spaces split: "HTTP/1.1 404 Not Found" gives "HTTP/1.1", "404" and "Not
    // Found".
    const size_t espace = ligne.find(u' ');
    FVersion = ligne.substr(0, espace);
    if (espace != String::npos) {
      const size_t espace2 = ligne.find(u' ', espace + 1);
      FStatut = ligne.substr(espace + 1, espace2 == String::npos ? String::npos : espace2 - espace - 1);
      if (espace2 != String::npos) FTexteStatut = ligne.substr(espace2 + 1);
    }
    return false;
  }
  FLignes.push_back(ligne);
  // Reading ligne[0] relies on the empty line having returned above. FLignes keeps the fold as
  // received.
  if ((ligne[0] == u' ' || ligne[0] == u'\t') && !FValeurs.empty()) {
    // An obsolete folded line continues the previous value.
    FValeurs.back().second += u" " + String(SansBlancs(ligne));
    return false;
  }
  const size_t deuxPoints = ligne.find(u':');
  if (deuxPoints != String::npos)
    FValeurs.emplace_back(String(SansBlancs(StringView(ligne).substr(0, deuxPoints))),
                          String(SansBlancs(StringView(ligne).substr(deuxPoints + 1))));
  return false;
}

String TEntetesHttp::ParNom(StringView ANom) const {
  const String nom = MinusculesInvariantes(ANom);
  // Of several Set-Cookie lines the first is returned; Tous gives them all.
  for (const auto& [cle, valeur] : FValeurs)
    if (cle.size() == nom.size() && MinusculesInvariantes(cle) == nom) return valeur;
  return {};
}

String TEntetesHttp::ParNumero(uint32_t ANumero) const {
  switch (ANumero) {
    case RequetesEntetesHttp::Version:
      return FVersion;
    case RequetesEntetesHttp::Statut:
      return FStatut;
    case RequetesEntetesHttp::TexteStatut:
      return FTexteStatut;
    case RequetesEntetesHttp::Brut:
      return Tous();
    default:
      for (const auto& requete : kNomsRequetes)
        if (requete.Numero == ANumero) return ParNom(requete.Nom);
      return {};
  }
}

String TEntetesHttp::Tous() const {
  if (FVersion.empty()) return {};
  String texte = FVersion + u" " + FStatut;
  if (!FTexteStatut.empty()) texte += u" " + FTexteStatut;
  texte += u"\r\n";
  for (const String& ligne : FLignes) texte += ligne + u"\r\n";
  return texte + u"\r\n";
}
