#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Plateforme/Sockets.h"

// The HTTP Server API's configuration: URL reservations and certificate bindings. Linux has no
// such API (SansSupportHttpApi and SansSupportSni always hold): the lists are empty, changes are
// refused as not supported, and only the pure parts (sorting, texts of rights and bindings) work.

struct TypeReservationUrl {
  String PrefixeUrl;  // https://+:443/app/
  String Sddl;
  TypeUrlDecomposee PrefixeUrlDecompose;  // empty when the prefix does not split

  static TypeReservationUrl Create(StringView APrefixeUrl, StringView ASddl);
};

struct TypeLiaisonCertificat {
  TAdresseSocket MasqueReseau;  // address and port; only the port counts for an SNI binding
  String Hote;                  // host of an SNI binding, empty for an IP binding
  TBytes EmpreinteCertificat;
  TGUID AppId;
  String NomMagasin;  // empty: "MY"
  // Computed by MajChampsCalcules.
  String StrHote;
  String StrPortTcp;
  String ObjetCertificat;
};

void MajChampsCalcules(TypeLiaisonCertificat& ALiaison);

// HTTPS first, then hosts ("+" first, named hosts by the user's locale, "*" last), ports, paths
// and extra parts.
struct TComparateurReservationsUrl {
  static int Compare(const TypeReservationUrl& AGauche, const TypeReservationUrl& ADroite);
};

class TAdminConfigHttp {
 public:
  TAdminConfigHttp();

  bool SupporteSni() const { return FSupporteSni; }
  bool IpV4Actif() const { return FIpV4Actif; }
  bool IpV6Actif() const { return FIpV6Actif; }
  bool AccesRefuse() const { return FAccesRefuse; }
  bool SansSupportHttpApi() const { return FSansSupportHttpApi; }

  std::vector<TypeReservationUrl> ListerReservationsUrl() const;
  static void TrierListeReservationsUrl(std::vector<TypeReservationUrl>& AListe);
  bool ChercherReservationParPrefixe(TypeReservationUrl& AReservation) const;
  bool PrefixeUrlDejaReserve(StringView APrefixe) const;
  // Raise "... a échoué (0x00000032) : <text of EOPNOTSUPP>".
  void CreerReservation(const TypeReservationUrl& AReservation);
  void SupprimerReservation(const TypeReservationUrl& AReservation);
  std::vector<TypeLiaisonCertificat> ListerLiaisonsCertificats() const;
  void CreerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison);
  void SupprimerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison);
  // Raises "Aucune liaison avec un certificat n'a été définie pour le port %d." when no binding
  // has that port.
  void VerifierLiaisonsCertificatsAveclePort(uint16_t APortTcp) const;

  // The rights of an SDDL in French, one line per ACE; empty for an SDDL it cannot explain.
  static String SddlEnClair(StringView ASddl, bool AInclureSddl);
  static std::vector<String> DroitsEnClair(const std::vector<TypeReservationUrl>& AReservations,
                                           bool AInclureSddl);

 private:
  bool FSupporteSni = false;
  bool FIpV4Actif = false;
  bool FIpV6Actif = false;
  bool FAccesRefuse = false;
  bool FSansSupportHttpApi = true;
};
