/*
 * Fits IFabriqueProgression parameters to the general callback serialiser. VersAsync takes out the
 * IFabriqueProgressionAsync that calls can travel to, and DepuisAsync wraps the one received in a
 * new factory; ChoisirSerialisateur makes this serialiser by default.
 */
#include "CommunProduits/Communication/Rappels/SerialisateurFabriqueProgression.h"

#include "CommunProduits/Communication/Rappels/FabriqueProgression.h"

IPtr<IInterface> TConvertisseurFabriqueProgression::VersAsync(const IPtr<IInterface>& AInterface) {
  const IPtr<IFabriqueProgressionAsync> async =
      As<IFabriqueProgression>(AInterface)->GetFabriqueAsync();
  return IPtr<IInterface>(async.get());
}

IPtr<IInterface> TConvertisseurFabriqueProgression::DepuisAsync(
    const IPtr<IInterface>& AInterface) {
  const IPtr<IFabriqueProgression> fabrique =
      CreerFabriqueProgression(As<IFabriqueProgressionAsync>(AInterface));
  return IPtr<IInterface>(fabrique.get());
}

// The entry and the description are those of IFabriqueProgressionAsync, whose calls travel; the
// value and interface operations are those of IFabriqueProgression, the parameter's declared type.
TSerialisateurFabriqueProgression::TSerialisateurFabriqueProgression(
    IPtr<IFabriqueInvocateursInterlocuteurs> AFabrique, int32_t AAutorisationsSpeciales)
    : TSerialisateurParametreCallback(
          EntreeServiceInvocable<IFabriqueProgressionAsync>(),
          CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
              KzDeclarationDe<IFabriqueProgressionAsync>::Declaration(), AAutorisationsSpeciales),
          std::move(AFabrique),
          CreerReference<IConvertisseurInterfaceAsync, TConvertisseurFabriqueProgression>(),
          KOperationsValeur<IPtr<IFabriqueProgression>>,
          KOperationsInterface<IFabriqueProgression>) {}

IPtr<IConvertisseurInterfaceAsync> TSerialisateurFabriqueProgression::CreerConvertisseur() {
  return CreerReference<IConvertisseurInterfaceAsync, TConvertisseurFabriqueProgression>();
}

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<IFabriqueProgression>>(
    IFournisseurSerialisateurs* AFournisseur) {
  // A supplier's proposal comes first; a null supplier or an empty proposal leads to the default,
  // made with no invoker factory and special authorisations of 0.
  if (AFournisseur)
    if (IPtr<ISerialisateurParametre> propose =
            AFournisseur->SerialisateurPour(TypeParametreDe<IPtr<IFabriqueProgression>>()))
      return propose;
  return CreerReference<ISerialisateurParametre, TSerialisateurFabriqueProgression>(nullptr, 0);
}
