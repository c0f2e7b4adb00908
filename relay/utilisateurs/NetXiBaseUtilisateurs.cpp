/*
 * Writes and checks the state block of a table, and routes the error for a kind without a table to
 * the reading or writing side.
 */
#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

#include "CommunProduits/Base/Format.h"

void TNetXiBaseUtilisateurs::EcrireEtats(IFormatter& AFormateur) {
  AFormateur.EcrireNaturel32(kMarqueEtats);
  AFormateur.EcrireEntier32(NombreArticles());
}

void TNetXiBaseUtilisateurs::LireEtats(IFormatter& AFormateur) {
  if (AFormateur.LireNaturel32() != kMarqueEtats) throw Exception(kMessageDecalage);
  // The count is taken from memory at this moment, so the table's articles must already be loaded.
  if (AFormateur.LireEntier32() != NombreArticles())
    throw Exception(kMessageDecalageNombreArticles);
}

void TNetXiBaseUtilisateurs::ErreurGenreSansTable(IPtr<IResultat>& AErreur, StringView ANom,
                                                  bool ALecture) {
  const String message = Format(kMessageGenreSansTable, {ANom});
  if (ALecture)
    ErreurConversionDeserialisation(AErreur, message);
  else
    ErreurConversionSerialisation(AErreur, message);
}
