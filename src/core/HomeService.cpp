#include "core/HomeService.h"

#include "core/HttpMsgCtrl.h"
#include "core/NetWorking.h"

void HomeService::getNewGoodsList()
{
    // The path alone: a "?" in it would be sent encoded, as part of the path.
    m_newGoodsHttpMsg = std::make_shared<HttpMessage>(this, NetWorking::apiAddress(QStringLiteral("/active/newgood")),
                                                      QVariantMap(), NewGoodsCmd);
    httpMsgCtrl().sendHttpMsg(m_newGoodsHttpMsg);
}
