#include "core/BaseViewController.h"

BaseViewController::BaseViewController(QObject *parent) : ViewController(parent) {}
