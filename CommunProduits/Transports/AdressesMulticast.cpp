#include "CommunProduits/Transports/AdressesMulticast.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Transports/AdresseIp.h"

namespace {

TypeBlocIp Bloc(const TBytes& ADebut, int32_t ANombreBits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(ADebut, ANombreBits);
  return bloc;
}

void Verifier(const TBytes& AAdresse, const TypeBlocIp& ABloc, TypeFormatIPv6 AFormat) {
  if (ABloc.Contient(AAdresse)) return;
  throw Exception(Format(
      u"L'adresse du groupe multicast doit être dans la plage d'adresses IP %0:s - %1:s.",
      {AdresseIpEnTexte(ABloc.Plage.Debut, AFormat), AdresseIpEnTexte(ABloc.Plage.Fin, AFormat)}));
}

}  // namespace

void VerifierAdresseMulticastIPv4(const TBytes& AAdresse) {
  static const TypeBlocIp kBloc = Bloc({224, 0, 0, 0}, 4);
  Verifier(AAdresse, kBloc, fiComplet);
}

void VerifierAdresseMulticastIPv6(const TBytes& AAdresse) {
  static const TypeBlocIp kBloc = Bloc({0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
  Verifier(AAdresse, kBloc, fiComplet);
}
