#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay/base/ExceptionsNet.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tests/relay/utilisateurs/NetBaseUTIEssai.h"
#include "tools/serveur-principal/BaseServeurPrincipal.h"

namespace {

// The relay's manager over its own instantiator, without a main server.
class GestionBaseUtilisateurs : public TEssaiNetBase {
 protected:
  GestionBaseUtilisateurs() {
    Evenements.GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Ajouter(
        TEvenementCreationBaseUtilisateurs(this, &GestionBaseUtilisateurs::SurCreation));
    Evenements.GetInvocateur<TEvenementLiberationBaseUtilisateurs>()->Ajouter(
        TEvenementLiberationBaseUtilisateurs(this, &GestionBaseUtilisateurs::SurLiberation));
  }

  void SurCreation(const TypeCreationBaseUtilisateurs& APaire) {
    Journal.push_back(APaire.NetBaseUTI ? "creation" : "creation nil");
  }
  void SurLiberation(const TypeLiberationBaseUtilisateurs& APaire) {
    Journal.push_back(APaire.NetBaseUTI ? "liberation" : "liberation nil");
  }

  std::vector<std::string> Journal;
  IPtr<TEchangeurSecretEssai> Echangeur = CreerReference<TEchangeurSecretEssai>();
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TGestionBaseUtilisateurs> Gestion = CreerReference<TGestionBaseUtilisateurs>(
      InformationApplicationEssai(),
      CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
          TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr,
                                                         nullptr, nullptr, nullptr, Echangeur),
          TypeProduitMorvane::PKW_QOV, uint8_t{2}),
      &Evenements);
};

TEST_F(GestionBaseUtilisateurs, ReadsTheMainServersImage) {
  TBaseServeurPrincipal principal(20);
  const TBytes image = principal.Image();
  Gestion->CreerBase();
  TFluxMemoire flux;
  flux.Ecrire(image.data(), image.size());
  try {
    Gestion->LireDepuisFlux(flux);
  } catch (EExceptionNet& e) {
    for (auto& m : MessagesUTI(e.GetResultat().get())) ADD_FAILURE() << EnUtf8(m);
  }
  EXPECT_EQ(Gestion->GetBaseXiUTI()->Utilisateur->NombreArticles(), 20);
}

}  // namespace
