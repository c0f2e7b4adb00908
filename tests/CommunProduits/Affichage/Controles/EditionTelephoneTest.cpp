#include "CommunProduits/Affichage/Controles/EditionTelephone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"

namespace {

class EditionTelephoneTest : public TBoucleFichesEssai {
 protected:
  template <class T>
  T* Creer() {
    if (!FFiche) {
      Application()->CreateForm(FFiche);
      FFiche->SetBounds(100, 100, 400, 200);
      FFiche->Show();
    }
    T* edition = CreerComposant<T>(FFiche);
    edition->SetParent(FFiche);
    edition->SetBounds(10, 10, 150, 20);
    edition->SetFocus();
    return edition;
  }

  static std::string Info(TKzCustomEdit& AEdition) {
    TInfoTipWindow* fenetre = AEdition.FenetreInfo();
    return fenetre && fenetre->Showing() ? EnUtf8(fenetre->GetCaption()) : std::string();
  }

  TForm* FFiche = nullptr;
};

TEST_F(EditionTelephoneTest, LesChiffresSeRangentParPairesDepuisLaDroite) {
  auto* edition = Creer<TKzNumTelephoneEdit>();
  std::vector<std::string> vus;
  for (const char chiffre : std::string("0612345678")) {
    Taper(*edition, QString(QChar(chiffre)));
    vus.push_back(EnUtf8(edition->GetText()));
  }
  EXPECT_EQ(vus, (std::vector<std::string>{"0", "06", "0 61", "06 12", "0 61 23", "06 12 34",
                                           "0 61 23 45", "06 12 34 56", "0 61 23 45 67",
                                           "06 12 34 56 78"}));
  EXPECT_EQ(edition->GetSelStart(), 14);
  EXPECT_EQ(Info(*edition), "");
}

TEST_F(EditionTelephoneTest, RefusSignalesDansLaBulle) {
  auto* edition = Creer<TKzNumTelephoneEdit>();
  Taper(*edition, "061234567890");
  EXPECT_EQ(EnUtf8(edition->GetText()), "06 12 34 56 78 90");
  Taper(*edition, "1");
  EXPECT_EQ(EnUtf8(edition->GetText()), "06 12 34 56 78 90");
  EXPECT_EQ(Info(*edition),
            "Nombre maximal de chiffres saisissables est de 12 pour un numéro de téléphone");
  Taper(*edition, "a");
  EXPECT_EQ(Info(*edition), "Caractère non autorisé pour la saisie d'un numéro de téléphone");
  Taper(*edition, " ");
  EXPECT_EQ(Info(*edition), "");
  EXPECT_EQ(EnUtf8(edition->GetText()), "06 12 34 56 78 90");
}

TEST_F(EditionTelephoneTest, LIndiceRefuseUnQuatriemeChiffre) {
  auto* edition = Creer<TKzIndiceTelephoniqueEdit>();
  Taper(*edition, "3345");
  EXPECT_EQ(EnUtf8(edition->GetText()), "334");
  EXPECT_EQ(Info(*edition),
            "Nombre maximal de chiffres saisissables est de 3 pour un indice téléphonique");
}

}  // namespace
