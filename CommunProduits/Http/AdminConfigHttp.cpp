/*
 * Answers for HTTP Server API settings on a system that has none: listings are empty, lookups are
 * false, and changes throw a message that names the object. The parts that compute something need
 * no system call: splitting a prefix, ordering reservations, and wording bindings and rights.
 * TypeReservationUrl::Create fills the split prefix that the comparator reads, so a reservation
 * built another way must fill it before sorting. MajChampsCalcules must run on a binding before a
 * change to it is refused, because the message names the binding by ObjetCertificat.
 */
#include "CommunProduits/Http/AdminConfigHttp.h"

#include <algorithm>
#include <cerrno>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Handles.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"
#include "CommunProduits/Transports/DroitsWindows.h"

namespace {

// The HTTP Server API does not exist here: its changes fail as not supported, with EOPNOTSUPP's
// text.
[[noreturn]] void RefuserNonSupporte(StringView APattern, StringView AObjet) {
  // The pattern picks its arguments by index: 0 the object, 1 the code as eight hexadecimal
  // digits, 2 the system's text. A new pattern must keep that numbering.
  throw Exception(Format(APattern, {AObjet, CodesErreur::NonSupporte,
                                    MessageErreurSysteme(CodesErreur::ErrnoSansCorrespondance |
                                                         EOPNOTSUPP)}));
}

// Opens a TCP socket of the family and closes it at once. Nothing is bound or connected, so true
// means that the system accepts the family, not that an address is configured.
bool SocketPossible(uint16_t AFamille) {
  THandle handle;
  if (CreerSocketTcp(AFamille, handle) != 0) return false;
  FermerHandle(handle);
  return true;
}

// CSTR_EQUAL is 2 and the comparison yields 1, 2 or 3, so subtracting gives -1, 0 or 1, the sign
// convention Compare relies on.
int ComparerTextes(StringView A, StringView B) {
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, 0, A, B) - CSTR_EQUAL;
}

// The strong wildcard "+" ranks 0, a named host 1 and the weak wildcard "*" 2.
int RangHote(StringView AHote) { return AHote == u"+" ? 0 : AHote == u"*" ? 2 : 1; }

// Words one ACE as a French line. Throws on a type or mask it has no words for, which makes
// SddlEnClair give up the whole explanation.
String LigneAce(const TypeAceDroits& AAce) {
  struct TLibelle {
    uint32_t Masque;
    const char16_t* Autorise;
    const char16_t* Refuse;
  };
  static constexpr TLibelle kLibelles[] = {
      {0x80000000, u"%s peut lire", u"%s ne peut pas lire"},
      {0x20000000, u"%s peut écouter", u"%s ne peut pas écouter"},
      {0x40000000, u"%s peut déléguer", u"%s ne peut pas déléguer"},
      {0x10000000, u"%s peut écouter et déléguer", u"%s ne peut ni écouter, ni déléguer"},
  };
  // Type 0 takes the allowing label and type 1 the refusing one; anything above has no label.
  if (AAce.Type > 1) throw Exception(u"Type inconnu");
  // The mask must equal a label's exactly. Read and listen together, 0x80000000 | 0x20000000 =
  // 0xA0000000, match no row and throw.
  for (const TLibelle& libelle : kLibelles)
    if (libelle.Masque == AAce.Masque)
      return Format(AAce.Type == 0 ? libelle.Autorise : libelle.Refuse, {AAce.Compte});
  throw Exception(u"Masque inconnu");
}

}  // namespace

TypeReservationUrl TypeReservationUrl::Create(StringView APrefixeUrl, StringView ASddl) {
  TypeReservationUrl reservation{String(APrefixeUrl), String(ASddl), {}};
  // A failed split may leave some parts filled; resetting them makes such a prefix compare as an
  // empty one.
  if (!reservation.PrefixeUrlDecompose.TrySetUrlComplete(APrefixeUrl))
    reservation.PrefixeUrlDecompose = {};
  return reservation;
}

// Derives the display texts from MasqueReseau, Hote and EmpreinteCertificat. It must run again
// after any of these changes, as nothing else here refreshes them.
void MajChampsCalcules(TypeLiaisonCertificat& ALiaison) {
  const TAdresseSocket& masque = ALiaison.MasqueReseau;
  const bool ip = masque.Famille == kFamilleIPv4 || masque.Famille == kFamilleIPv6;
  // A family other than IPv4 or IPv6 has no port to show, hence the empty text.
  ALiaison.StrPortTcp = ip ? Format(u"%d", {masque.Port()}) : String();
  if (!ALiaison.Hote.empty()) {
    ALiaison.StrHote = ALiaison.Hote;
  } else {
    // The port is cleared on a copy because StrPortTcp already shows it; the binding's own address
    // keeps its port.
    TAdresseSocket adresse = masque;
    adresse.DefinirPort(0);
    String texte;
    const uint8_t* octets = masque.Famille == kFamilleIPv6 ? adresse.OctetsIPv6() : adresse.OctetsIPv4();
    const size_t taille = masque.Famille == kFamilleIPv6 ? 16 : 4;
    const bool nulle = ip && std::all_of(octets, octets + taille, [](uint8_t o) { return o == 0; });
    if (AdresseSocketEnChaine(adresse, texte) != 0)
      ALiaison.StrHote = u"Masque réseau invalide";
    else if (masque.Famille == kFamilleIPv4)
      ALiaison.StrHote = nulle ? u"Hôte par défaut pour IP v4" : u"Masque réseau IP v4 : " + texte;
    else if (masque.Famille == kFamilleIPv6)
      ALiaison.StrHote = nulle ? u"Hôte par défaut pour IP v6" : u"Masque réseau IP v6 : " + texte;
    else
      ALiaison.StrHote = u"Masque réseau : " + texte;
  }
  // No certificate store holds a binding's certificate here.
  ALiaison.ObjetCertificat =
      Format(u"Certificat introuvable %s", {OctetsEnHexa(ALiaison.EmpreinteCertificat, true)});
}

int TComparateurReservationsUrl::Compare(const TypeReservationUrl& AGauche,
                                         const TypeReservationUrl& ADroite) {
  const TypeUrlDecomposee& g = AGauche.PrefixeUrlDecompose;
  const TypeUrlDecomposee& d = ADroite.PrefixeUrlDecompose;
  if (g.Https != d.Https) return g.Https ? -1 : 1;
  const int rangG = RangHote(g.NomServeur);
  const int rangD = RangHote(d.NomServeur);
  if (rangG != rangD) return rangG < rangD ? -1 : 1;
  // Two hosts of rank 0 or 2 are the same wildcard, so names need comparing for rank 1 alone.
  if (rangG == 1)
    if (const int c = ComparerTextes(g.NomServeur, d.NomServeur)) return c;
  if (g.PortTcp != d.PortTcp) return g.PortTcp < d.PortTcp ? -1 : 1;
  if (const int c = ComparerTextes(g.ParamUrl, d.ParamUrl)) return c;
  return ComparerTextes(g.ExtraInfo, d.ExtraInfo);
}

// The IP flags are probed once, at construction; a later change of the system's network support is
// not seen. FAccesRefuse keeps its default, false.
TAdminConfigHttp::TAdminConfigHttp()
    : FSupporteSni(!RestrictionsApiWindows().SansSupportSni),
      FIpV4Actif(SocketPossible(kFamilleIPv4)),
      FIpV6Actif(SocketPossible(kFamilleIPv6)),
      FSansSupportHttpApi(RestrictionsApiWindows().SansSupportHttpApi) {}

std::vector<TypeReservationUrl> TAdminConfigHttp::ListerReservationsUrl() const { return {}; }

void TAdminConfigHttp::TrierListeReservationsUrl(std::vector<TypeReservationUrl>& AListe) {
  // The stable sort leaves reservations that compare equal in their incoming order.
  std::stable_sort(AListe.begin(), AListe.end(), [](const auto& A, const auto& B) {
    return TComparateurReservationsUrl::Compare(A, B) < 0;
  });
}

bool TAdminConfigHttp::ChercherReservationParPrefixe(TypeReservationUrl&) const { return false; }

bool TAdminConfigHttp::PrefixeUrlDejaReserve(StringView) const { return false; }

void TAdminConfigHttp::CreerReservation(const TypeReservationUrl& AReservation) {
  RefuserNonSupporte(u"La réservation du préfixe d'URL %0:s a échoué (0x%1:.8x) : %2:s",
                     AReservation.PrefixeUrl);
}

void TAdminConfigHttp::SupprimerReservation(const TypeReservationUrl& AReservation) {
  RefuserNonSupporte(u"La suppression de la réservation du préfixe d'URL %0:s a échoué (0x%1:.8x) : %2:s",
                     AReservation.PrefixeUrl);
}

std::vector<TypeLiaisonCertificat> TAdminConfigHttp::ListerLiaisonsCertificats() const {
  return {};
}

void TAdminConfigHttp::CreerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison) {
  RefuserNonSupporte(u"La création de la liaison avec le certificat %0:s a échoué (0x%1:.8x) : %2:s",
                     ALiaison.ObjetCertificat);
}

void TAdminConfigHttp::SupprimerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison) {
  RefuserNonSupporte(
      u"La suppression de la liaison avec le certificat %0:s a échoué (0x%1:.8x) : %2:s",
      ALiaison.ObjetCertificat);
}

// With no binding to find, this throws for whatever port is asked.
void TAdminConfigHttp::VerifierLiaisonsCertificatsAveclePort(uint16_t APortTcp) const {
  throw Exception(
      Format(u"Aucune liaison avec un certificat n'a été définie pour le port %d.", {APortTcp}));
}

// Joins one line per ACE. A DACL that is present but holds no ACE gives an empty text, the same as
// an SDDL that could not be read.
String TAdminConfigHttp::SddlEnClair(StringView ASddl, bool AInclureSddl) {
  String texte;
  try {
    const TypeDaclDroits dacl = LireDaclSddl(ASddl);
    if (!dacl.Presente) {
      texte = u"Aucun droit";
    } else if (dacl.Nulle) {
      texte = u"Droits illimités";
    } else {
      for (const TypeAceDroits& ace : dacl.Aces) {
        if (!texte.empty()) texte += u"\r\n";
        texte += LigneAce(ace);
      }
    }
  } catch (const Exception&) {
    // Lines already built are dropped too: a partial list would pass for the complete rights.
    texte.clear();
  }
  // Added even after a failure, so the raw SDDL stays visible; the text then starts with the two
  // line breaks.
  if (AInclureSddl) texte += Format(u"\r\n\r\nSDDL : %s", {ASddl});
  return texte;
}

// Gives one text per reservation, in the same order. An unreadable SDDL yields its entry all the
// same, so indexes match between the two lists.
std::vector<String> TAdminConfigHttp::DroitsEnClair(
    const std::vector<TypeReservationUrl>& AReservations, bool AInclureSddl) {
  std::vector<String> textes;
  for (const TypeReservationUrl& reservation : AReservations)
    textes.push_back(SddlEnClair(reservation.Sddl, AInclureSddl));
  return textes;
}
