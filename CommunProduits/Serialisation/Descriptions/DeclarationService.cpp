#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"

TInfoServiceInvocableAuto::TInfoServiceInvocableAuto(const TDeclarationService& ADeclaration,
                                                     int32_t AAutorisationsSpeciales,
                                                     IFournisseurSerialisateurs* AFournisseur)
    : TInfoServiceInvocable(AAutorisationsSpeciales) {
  SetGuidService(ADeclaration.Guid);
  SetNomService(String(ADeclaration.Nom));
  SetNombreMethodes(ADeclaration.NombreMethodesDeclarees() + 3);
  // Laid out like every method (no parameter), so that a description read back is the same.
  const char16_t* const nomsIInterface[] = {u"QueryInterface", u"_AddRef", u"_Release"};
  for (int32_t i = 0; i < 3; ++i) {
    GetMethode(i)->SetNom(nomsIInterface[i]);
    GetMethode(i)->CalculerDisposition();
  }
  DecrireMethodes(ADeclaration, 3, AFournisseur);
}

int32_t TInfoServiceInvocableAuto::DecrireMethodes(const TDeclarationService& ADeclaration,
                                                   int32_t ANumero,
                                                   IFournisseurSerialisateurs* AFournisseur) {
  if (ADeclaration.Parent) ANumero = DecrireMethodes(*ADeclaration.Parent, ANumero, AFournisseur);
  for (const TDeclarationMethode& declaration : ADeclaration.Methodes) {
    TInfoMethodeServiceInvocable& methode = *GetMethode(ANumero++);
    methode.SetNom(String(declaration.Nom));
    const bool avecResultat = declaration.ChoisirResultat != nullptr;
    methode.SetAvecValeurRetour(avecResultat);
    int32_t indice = methode.CreerInfoParametres(
        static_cast<int32_t>(declaration.Parametres.size()) + (avecResultat ? 1 : 0));
    if (avecResultat) {
      TInfoParametreServiceInvocable& resultat = methode.GetParametre(indice++);
      resultat.SetNom(u"Result");
      resultat.SetModesAPriori({mpSortant, mpParReference});
      resultat.SetSerialisateur(declaration.ChoisirResultat(AFournisseur));
    }
    for (const TDeclarationParametre& parametre : declaration.Parametres) {
      TInfoParametreServiceInvocable& info = methode.GetParametre(indice++);
      info.SetNom(String(parametre.Nom));
      info.SetModesAPriori(parametre.ModesAPriori);
      info.SetSerialisateur(parametre.Choisir(AFournisseur));
    }
    methode.CalculerDisposition();
  }
  return ANumero;
}

const TDeclarationService& TDeclarationInvocableRacine::Declaration() {
  static const TDeclarationService declaration{u"IInterface", IInterface::IID, nullptr, {}};
  return declaration;
}
