/*
 * Colours the font of mail addresses by their form and fills an edit with them. The two public
 * tests differ in the check they call, for one address or several, and share ColorerSelonForme,
 * which sets the colour and passes the verdict back.
 */
#include "CommunProduits/Affichage/Widgets/EditionAdressesMail.h"

#include "CommunProduits/Internet/AdressesEMail.h"

namespace {

bool ColorerSelonForme(bool ABienFormee, TFont* AFont, bool AEstPourEdition) {
  if (!ABienFormee)
    AFont->SetColor(kCouleurAdresseMalFormee);
  else if (AEstPourEdition)
    AFont->SetColor(clWindowText);
  return ABienFormee;
}

}  // namespace

bool TUtilitaireAdresseEmail::SetFontPourAdresseMail(StringView AdresseMail, TFont* AFont,
                                                     bool AEstPourEdition) {
  return ColorerSelonForme(TOutilsAdresseMail::EstCorrectementFormee(AdresseMail), AFont,
                           AEstPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(StringView AdressesMail, TFont* AFont,
                                                           bool AEstPourEdition) {
  return ColorerSelonForme(TOutilsAdresseMail::SontCorrectementFormees(AdressesMail), AFont,
                           AEstPourEdition);
}

void TUtilitaireAdresseEmail::EditerDesAdresses(StringView AdresseMail, TKzEdit* AEdit) {
  AEdit->SetParentShowHint(false);
  AEdit->SetShowHint(false);
  // The old hint is cleared first, so that a well-formed text does not keep the error of the one
  // before. A ";" in a malformed text selects the plural message.
  AEdit->SetHint(u"");
  AEdit->SetText(AdresseMail);
  if (!SetFontPourMultiAdressesMail(AdresseMail, AEdit->GetFont(), true)) {
    AEdit->SetHint(AdresseMail.find(u';') != StringView::npos
                       ? u"Au moins une des adresses e-mail est mal formée."
                       : u"Adresse e-mail est mal formée.");
    AEdit->SetShowHint(true);
  }
  AEdit->Repaint();
}
