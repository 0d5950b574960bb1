/*
 * Keeps a screen's callback and calls it only when one is set.
 */
#include "core/BaseDataController.h"

BaseDataController::BaseDataController(QObject *parent) : QObject(parent) {}

void BaseDataController::invokeCallback(const QVariant &value) const
{
    if (m_callback)
        m_callback(value);
}
