#include "CommunProduits/Serialisation/Descriptions/CorrespondanceDescriptions.h"

#include "CommunProduits/Base/Format.h"

String DifferenceMarshalling(IInfoServiceInvocable& ARecue, IInfoServiceInvocable& ALocale) {
  if (ARecue.NombreMethodes() < ALocale.NombreMethodes())
    return Format(u"%d méthodes au lieu d'au moins %d",
                  {ARecue.NombreMethodes(), ALocale.NombreMethodes()});
  for (int32_t m = 3; m < ALocale.NombreMethodes(); ++m) {
    TInfoMethodeServiceInvocable& locale = *ALocale.GetMethode(m);
    TInfoMethodeServiceInvocable& recue = *ARecue.GetMethode(m);
    if (recue.AvecValeurRetour() != locale.AvecValeurRetour())
      return Format(u"méthode %s : AvecValeurRetour différent", {locale.Nom()});
    if (recue.NombreParametres() != locale.NombreParametres())
      return Format(u"méthode %s : %d paramètres au lieu de %d",
                    {locale.Nom(), recue.NombreParametres(), locale.NombreParametres()});
    for (int32_t p = 0; p < locale.NombreParametres(); ++p) {
      TInfoParametreServiceInvocable& parametreLocal = locale.GetParametre(p);
      TInfoParametreServiceInvocable& parametreRecu = recue.GetParametre(p);
      String difference;
      if (EnOctet(parametreRecu.Modes()) != EnOctet(parametreLocal.Modes()))
        difference = Format(u"Modes %d au lieu de %d",
                            {EnOctet(parametreRecu.Modes()), EnOctet(parametreLocal.Modes())});
      else if (!parametreRecu.Serialisateur())
        difference = u"sérialisateur absent";
      else
        difference = parametreLocal.Serialisateur()->Difference(*parametreRecu.Serialisateur());
      if (!difference.empty())
        return Format(u"méthode %s, paramètre %s : %s",
                      {locale.Nom(), parametreLocal.Nom(), difference});
    }
  }
  return String();
}
