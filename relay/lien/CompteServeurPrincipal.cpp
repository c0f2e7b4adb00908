/*
 * Turns two command line switches into the address, port, login and password of the main server.
 * The switches are paired first, then the account text is read from its source, and a single
 * parser checks address and text together. Each fault ends in an exception, so a caller gets a
 * complete account or, when neither switch is there, none.
 */
#include "relay/lien/CompteServeurPrincipal.h"

#include <cstdio>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

constexpr StringView kCommutateurAdresse = u"ServeurPrincipal";
constexpr StringView kCommutateurCompte = u"CompteServeurPrincipal";

// The argument after the switch ACommutateur, which may be "-"; none without the switch.
std::optional<String> ValeurApres(StringView ACommutateur) {
  // Parameters count from 1 to ParamCount inclusive; the first occurrence of the switch wins.
  for (int32_t i = 1; i <= TLigneDeCommande::ParamCount(); ++i)
    if (TLigneDeCommande::IemeParametreEst(i, ACommutateur)) {
      if (i == TLigneDeCommande::ParamCount())
        throw Exception(Format(u"Valeur manquante après -%s", {String(ACommutateur)}));
      return TLigneDeCommande::ParamStr(i + 1);
    }
  return std::nullopt;
}

// One line of ATexte from APosition, without its end of line; APosition moves past it.
std::string_view Ligne(std::string_view ATexte, size_t& APosition) {
  // Without a newline, find gives npos and min brings it back to the text's size. APosition then
  // ends one past that size: "abc" leaves 4, which the caller must test before asking for another
  // line, since substr would throw.
  const size_t fin = std::min(ATexte.find('\n', APosition), ATexte.size());
  std::string_view ligne = ATexte.substr(APosition, fin - APosition);
  if (ligne.ends_with('\r')) ligne.remove_suffix(1);
  APosition = fin + 1;
  return ligne;
}

std::string LireEntreeStandard() {
  std::string texte;
  char morceau[512];
  while (const size_t lus = std::fread(morceau, 1, sizeof morceau, stdin)) {
    texte.append(morceau, lus);
    // Stops once past the limit, at 4096 + 512 = 4608 bytes at most, and keeps the excess so that
    // LireCompteServeurPrincipal rejects the text instead of taking a truncated one.
    if (texte.size() > kTailleMaxTexteCompte) break;
  }
  return texte;
}

std::string LireTexteCompte(const String& ASource) {
  if (ASource == u"-") return LireEntreeStandard();
  std::vector<uint8_t> octets;
  if (const uint32_t erreur = LireFichierEntier(ASource, octets, kTailleMaxTexteCompte + 1))
    throw Exception(Format(u"Lecture du compte du serveur principal dans %s impossible : %s",
                           {ASource, TexteErreurFichier(erreur)}));
  return std::string(octets.begin(), octets.end());
}

}  // namespace

TypeCompteServeurPrincipal LireCompteServeurPrincipal(StringView AAdresse,
                                                      std::string_view ATexte) {
  TypeCompteServeurPrincipal compte;
  // The last colon separates the port, so those inside an IPv6 address stay with the host:
  // "[::1]:8080" gives "::1" and 8080. Without a colon both parts stay empty and are refused
  // below.
  const size_t deuxPoints = AAdresse.rfind(u':');
  StringView hote = AAdresse.substr(0, deuxPoints == StringView::npos ? 0 : deuxPoints);
  if (hote.size() >= 2 && hote.front() == u'[' && hote.back() == u']')
    hote = hote.substr(1, hote.size() - 2);
  const StringView port =
      deuxPoints == StringView::npos ? StringView() : AAdresse.substr(deuxPoints + 1);
  uint32_t numero = 0;
  for (const char16_t c : port) {
    // Testing the range before multiplying keeps numero at 655359 or less, so a long run of digits
    // cannot wrap round to a valid port.
    if (c < u'0' || c > u'9' || numero > 65535) {
      numero = 0;
      break;
    }
    numero = numero * 10 + (c - u'0');
  }
  if (hote.empty() || port.empty() || numero == 0 || numero > 65535)
    throw Exception(
        Format(u"Adresse du serveur principal incorrecte : \"%s\" (attendu "
               u"<adresse>:<port>)",
               {String(AAdresse)}));
  compte.Adresse = String(hote);
  compte.Port = static_cast<uint16_t>(numero);

  if (ATexte.size() > kTailleMaxTexteCompte)
    throw Exception(Format(u"Compte du serveur principal trop long (plus de %d octets)",
                           {static_cast<int32_t>(kTailleMaxTexteCompte)}));
  size_t position = 0;
  const std::string_view login = Ligne(ATexte, position);
  const std::string_view motDePasse =
      position <= ATexte.size() ? Ligne(ATexte, position) : std::string_view();
  // Both lines are required; anything after the second is ignored.
  if (login.empty() || motDePasse.empty())
    throw Exception(
        u"Compte du serveur principal incomplet : l'identifiant sur la première ligne, le mot "
        u"de passe sur la seconde");
  compte.Login = TypeLoginOffusque::Create(DepuisUtf8(login));
  compte.MotDePasse = TypeMotDePasseOffusque::Create(DepuisUtf8(motDePasse));
  return compte;
}

std::optional<TypeCompteServeurPrincipal> CompteServeurPrincipalLigneDeCommande() {
  const std::optional<String> adresse = ValeurApres(kCommutateurAdresse);
  const std::optional<String> source = ValeurApres(kCommutateurCompte);
  // Pairing is settled before the source is opened, so a lone switch fails without waiting on
  // standard input.
  if (!adresse && !source) return std::nullopt;
  if (!adresse || !source)
    throw Exception(Format(u"-%s et -%s vont ensemble",
                           {String(kCommutateurAdresse), String(kCommutateurCompte)}));
  return LireCompteServeurPrincipal(*adresse, LireTexteCompte(*source));
}
