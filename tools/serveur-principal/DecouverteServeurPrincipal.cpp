/*
 * Turns an application's information into a discovery description and runs a UDP responder that
 * carries it for as long as the object lives. The message is built once, in the constructor, so
 * changing the description afterwards has no effect on it.
 */
#include "tools/serveur-principal/DecouverteServeurPrincipal.h"

#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "relay/signalement/ServeurSignalementUdp.h"

TypeDescriptionSignalement DescriptionDecouverteServeurPrincipal(
    IInformationApplication& AInformation, uint16_t APortTcp) {
  const TypeVersion version(AInformation.GetVersionApplication(), 3, true);
  TypeDescriptionSignalement d;
  d.GenreProduit = IdentifiantValeur(AInformation.GetProduit());
  d.GenreApplication = IdentifiantValeur(AInformation.GetGenreApplication());
  // The kind's label without a product name, as the relay gives its own.
  d.GenreProcess = String(Rogner(LibelleGenreApplication(AInformation.GetGenreApplication(), u"")));
  // The description's array sets the bound, so version.Numeros must hold at least as many entries.
  for (size_t i = 0; i < d.NumeroVersion.size(); ++i) d.NumeroVersion[i] = version.Numeros[i];
  d.StrVersion = AInformation.NomEtVersion(4, 2);
  d.PaysDistribution = IdentifiantValeur(AInformation.GetPaysDistribution());
  d.Host = u"127.0.0.1";
  d.PortTcp = APortTcp;
  return d;
}

TDecouverteServeurPrincipal::TDecouverteServeurPrincipal(
    uint16_t APortUdp, const TypeDescriptionSignalement& ADescription)
    : FParam(APortUdp),
      FServeur(std::make_unique<TServeurSignalementUdp>(
          FParam, false, ConstruireMessageSignalement(ADescription))) {
  // If this throws, the destructor does not run; the members already built are still released.
  FServeur->Activer();
}

TDecouverteServeurPrincipal::~TDecouverteServeurPrincipal() {
  // An exception leaving a destructor would end the program, hence the catch.
  try {
    FServeur->Desactiver();
  } catch (const std::exception&) {
    // The responder's last error: nothing to do on the way out.
  }
}
