/*
 * Each service keeps the address of HttpMsgCtrl::shareInstance(), taken at construction.
 */
#include "core/BaseService.h"

#include "core/HttpMsgCtrl.h"

BaseService::BaseService(QObject *parent) : QObject(parent), m_httpMsgCtrl(&HttpMsgCtrl::shareInstance()) {}
