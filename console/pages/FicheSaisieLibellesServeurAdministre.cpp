/*
 * Runs a modal dialog with two labelled edits and returns both texts together. Saisir creates the
 * form, fills it through SetLibelles and, once validated, reads the texts straight from the edits;
 * the form keeps no copy of its own. EditNomChange ties the Valider button to the name, on each
 * change event and once more when SetLibelles has filled the edits.
 */
#include "console/pages/FicheSaisieLibellesServeurAdministre.h"

#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(FicheSaisieLibellesServeurAdministre, Titre, u"Saisie des libellés du serveur");
KZ_CHAINE_RESSOURCE(FicheSaisieLibellesServeurAdministre, Nom, u"Nom");
KZ_CHAINE_RESSOURCE(FicheSaisieLibellesServeurAdministre, Description, u"Description");
KZ_CHAINE_RESSOURCE(FicheSaisieLibellesServeurAdministre, Annuler, u"&Annuler");
KZ_CHAINE_RESSOURCE(FicheSaisieLibellesServeurAdministre, Valider, u"&Valider");

namespace {

// The client area and the controls' places, at 96 dpi.
constexpr int32_t kLargeurLibellesServeur = 400;
constexpr int32_t kHauteurLibellesServeur = 114;
constexpr int32_t kLargeurEditionLibelle = 385;
constexpr int32_t kLargeurBoutonLibelles = 69;
constexpr int32_t kHauteurBoutonLibelles = 22;

}  // namespace

TFicheSaisieLibellesServeurAdministre::TFicheSaisieLibellesServeurAdministre(TCleComposant ACle,
                                                                             TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew,
                  ChargerChaine(FicheSaisieLibellesServeurAdministre_RS_Titre), 1) {}

void TFicheSaisieLibellesServeurAdministre::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetClientWidth(kLargeurLibellesServeur);
  SetClientHeight(kHauteurLibellesServeur);

  // The helpers take the member pointer by reference, so creating the control also sets the
  // member.
  const auto libelle = [this](TKzLabel*& ALibelle, StringView ACaption, int32_t ATop) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(this);
    ALibelle->SetCaption(ACaption);
    ALibelle->SetBounds(8, ATop, kLargeurEditionLibelle, 16);
  };
  const auto edition = [this](TKzEdit*& AEdition, int32_t ATop) {
    CreerComposantDans(AEdition, this);
    AEdition->SetParent(this);
    AEdition->SetBounds(8, ATop, kLargeurEditionLibelle, 21);
  };
  // Each label ends where its edit begins: 4 to 20 then 20 to 41, and 44 to 60 then 60 to 81. The
  // buttons follow at 88 and end at 110, inside the height of 114.
  libelle(LabelNom, ChargerChaine(FicheSaisieLibellesServeurAdministre_RS_Nom), 4);
  edition(EditNom, 20);
  libelle(LabelDescription, ChargerChaine(FicheSaisieLibellesServeurAdministre_RS_Description), 44);
  edition(EditDescription, 60);
  EditNom->OnChange = TNotifyEvent(this, &TFicheSaisieLibellesServeurAdministre::EditNomChange);

  // Right to left: Cancel at the right edge, Valider before it. Not in an alignment group: the
  // group realigns as each member scales, and hid one button behind the other at 144 dpi.
  int32_t droite = kLargeurLibellesServeur - 8;
  // droite is captured by reference so that each call starts where the previous one stopped.
  // Cancel takes 323 to 392, droite becomes 317, and Valider takes 248 to 317.
  const auto bouton = [this, &droite](TKzButton*& ABouton, StringView ACaption,
                                      TModalResult AResultat) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(this);
    ABouton->SetBounds(droite - kLargeurBoutonLibelles, 88, kLargeurBoutonLibelles,
                       kHauteurBoutonLibelles);
    ABouton->SetCaption(ACaption);
    ABouton->ModalResult = AResultat;
    droite = ABouton->GetLeft() - 6;
  };
  bouton(BtnAnnuler, ChargerChaine(FicheSaisieLibellesServeurAdministre_RS_Annuler), mrCancel);
  BtnAnnuler->Cancel = true;
  bouton(BtnValider, ChargerChaine(FicheSaisieLibellesServeurAdministre_RS_Valider), mrOk);
  BtnValider->Default = true;
  // Matches the name edit, which is still empty at this point; EditNomChange enables the button
  // later.
  BtnValider->SetEnabled(false);
}

void TFicheSaisieLibellesServeurAdministre::SetLibelles(StringView ANom, StringView ADescription) {
  EditNom->SetText(ANom);
  EditDescription->SetText(ADescription);
  // Called directly so that the button's state is right whether or not setting the text raised a
  // change event. An empty ANom leaves the button disabled.
  EditNomChange(EditNom);
}

void TFicheSaisieLibellesServeurAdministre::EditNomChange(TObject*) {
  // Only an empty text disables the button; the name is not trimmed, so a space counts as text.
  BtnValider->SetEnabled(!EditNom->GetText().empty());
}

// Either both strings are replaced, on mrOk, or neither is.
bool TFicheSaisieLibellesServeurAdministre::Saisir(String& ANom, String& ADescription) {
  auto* fiche = CreerComposant<TFicheSaisieLibellesServeurAdministre>(nullptr);
  struct TLiberation {
    TFicheSaisieLibellesServeurAdministre* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->SetLibelles(ANom, ADescription);
  if (fiche->ShowModal() != mrOk) return false;
  // The getters return references to texts held by the edits, so they are copied here, before the
  // guard destroys the form.
  ANom = fiche->GetNom();
  ADescription = fiche->GetDescriptif();
  return true;
}
