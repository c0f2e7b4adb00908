#include "CommunProduits/Serialisation/Textes/CacheFormateurFichierTexte.h"

#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

IFormatter& TCacheFormateurFichierTexte::GetFormateur(StringView ANomFichier) {
  if (FFormateur && ANomFichier == FNomFichier) return *FFormateur;
  FFormateur.Vider();
  FNomFichier.clear();
  std::unique_ptr<TFluxFichier> flux;
  try {
    flux = std::make_unique<TFluxFichier>(ANomFichier, TypeOuvertureFichier::Ecriture,
                                          TypePartageFichier::RefuserEcriture);
  } catch (const EFOpenError&) {
    if (FichierExiste(ANomFichier)) throw;
    flux = std::make_unique<TFluxFichier>(ANomFichier, TypeOuvertureFichier::Creation,
                                          TypePartageFichier::RefuserEcriture,
                                          ModeNouveauFichier(ANomFichier));
  }
  flux->SetPosition(flux->Taille());
  FFormateur =
      CreerPossede<TFormateurTexte>(TEncodage::UTF8(), std::move(flux), FEntete, String(u"  "));
  FNomFichier = ANomFichier;
  return *FFormateur;
}
