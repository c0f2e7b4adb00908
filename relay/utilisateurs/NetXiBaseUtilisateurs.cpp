#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

void TNetXiBaseUtilisateurs::EcrireEtats(IFormatter& AFormateur) {
  AFormateur.EcrireNaturel32(kMarqueEtats);
  AFormateur.EcrireEntier32(NombreArticles());
}

void TNetXiBaseUtilisateurs::LireEtats(IFormatter& AFormateur) {
  if (AFormateur.LireNaturel32() != kMarqueEtats) throw Exception(kMessageDecalage);
  if (AFormateur.LireEntier32() != NombreArticles()) throw Exception(kMessageDecalageNombreArticles);
}
